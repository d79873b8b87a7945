#!/usr/bin/env bash
# Makes sure the Debian packages of the named sets (scripts/packages/<set>.txt) are installed.
# As root it installs what is missing; otherwise it prints the one line that would, and fails.
#   bash scripts/deps.sh build test
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

packages=()
for set in "$@"; do
  while read -r line; do
    line=${line%%#*}
    line=${line//[[:space:]]/}
    [ -n "$line" ] && packages+=("$line")
  done <"$here/packages/$set.txt"
done

missing=()
for p in "${packages[@]}"; do
  [[ $(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) == *"ok installed" ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing Debian packages: ${missing[*]}"
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
