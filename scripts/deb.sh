#!/usr/bin/env bash
# Builds the Debian packages libkvmaterials1, libkvmaterials-dev and python3-kvmaterials with
# CPack into build/deb/packages and checks them with lintian. As root it then installs them with
# apt-get, builds the consumer host against /usr through find_package and through pkg-config,
# imports the module with /usr/bin/python3, and purges the packages again, whatever failed.
#   bash scripts/deb.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build test package
build=build/deb
packages=(libkvmaterials1 libkvmaterials-dev python3-kvmaterials)

# The build a packager reuses, with Debian's hardening flags, as docs/packaging.md gives it.
rm -rf "$build"
bash scripts/doc-commands.sh packager
debs=()
for p in "${packages[@]}"; do
  debs+=("$PWD/$(ls "$build"/packages/"${p}"_*.deb)")
done
for deb in "${debs[@]}"; do
  echo "--- $(basename "$deb")"
  dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
  dpkg-deb --contents "$deb" | awk '{print $6, $7, $8}'
done
# Each package has a synopsis of its own.
synopses=$(for deb in "${debs[@]}"; do dpkg-deb -f "$deb" Description | sed -n 1p; done)
if [ "$(sort -u <<<"$synopses" | wc -l)" -ne ${#debs[@]} ]; then
  echo "deb.sh: the packages share a synopsis:" >&2
  echo "$synopses" >&2
  exit 1
fi
# The libraries are compiled with fortified libc calls, but no call is left where the compiler
# knows the destination's size without proving the call in bounds, so lintian sees no checked
# call and cannot tell that the flag was given: it is checked here.
if ! grep -q -- '-D_FORTIFY_SOURCE=' "$build/build.ninja"; then
  echo "deb.sh: the packages were compiled without -D_FORTIFY_SOURCE" >&2
  exit 1
fi
# Every tag fails the check, the informational and pedantic ones too, but five that do not
# apply here: the packages are not uploaded to Debian's archive (no bug to close), the
# package names are the project's choice (two libraries in one package), CPack writes
# ldconfig calls into the scripts beside the trigger (only scripts of our own, which would be
# empty, keep them out), libkvSpaceR calls nothing in libc, and libkvMaterialsR is compiled
# with fortified calls (checked above) of which none is left to check at run time.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic --suppress-tags \
  initial-upload-closes-no-bugs,package-name-doesnt-match-sonames,maintscript-calls-ldconfig,shared-library-lacks-prerequisites,hardening-no-fortify-functions \
  "${debs[@]}"

if [ "$(id -u)" -ne 0 ]; then
  echo "deb.sh: not root, so the packages are built and checked but not installed"
  exit 0
fi

purge() {
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${packages[@]}" >/dev/null 2>&1 || true
}
trap purge EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${debs[@]}"

# Nothing of the project may carry a run path inside /usr.
for f in $(dpkg -L "${packages[@]}" | grep '\.so'); do
  if [ -f "$f" ] && [ ! -L "$f" ] && [[ $(readelf -d "$f") =~ R(UN)?PATH ]]; then
    echo "deb.sh: $f has a run path" >&2
    exit 1
  fi
done

hosts=$build/hosts
rm -rf "$hosts"
cmake -S tests/consumers/find-package -B "$hosts/find-package" -G Ninja
cmake --build "$hosts/find-package"
"$hosts/find-package/host"

(
  unset PKG_CONFIG_PATH
  c++ -std=c++11 -Wall -Wextra -Wpedantic -Wshadow -Werror tests/consumers/host.cpp \
    $(pkg-config --cflags --libs kvMaterials) -o "$hosts/pkg-config-host"
)
"$hosts/pkg-config-host"

(cd / && env -u PYTHONPATH /usr/bin/python3 -c '
import kvmaterials
assert kvmaterials.__file__.startswith("/usr/lib/python3/dist-packages/kvmaterials/"), kvmaterials.__file__
print(kvmaterials.__file__)
print(kvmaterials.kvMaterialElastic(7.85, 0.05, 0.5, 210, 0.3, 1, 0.355))')

purge
trap - EXIT
for p in "${packages[@]}"; do
  if [[ $(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) == *" installed" ]]; then
    echo "deb.sh: $p is still installed" >&2
    exit 1
  fi
done
echo "deb.sh: packages built, lintian-clean, installed, used and purged"
