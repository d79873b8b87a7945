#!/usr/bin/env bash
# Runs the commands the pages give, as they give them, so that a page cannot drift from what
# works. A page marks a fenced block with an HTML comment on the line right before it:
#
#   <!-- run: SESSION -->           shell commands of SESSION
#   <!-- run: SESSION, finally -->  run at the end of SESSION, also after a failure
#   <!-- file: PATH -->             the block's text is the file ~/PATH
#
# The blocks of one session, from README.md and docs/ in that order, run in one bash from the
# top of the source tree, as a reader types them into one terminal (a `cd` or an `export`
# carries on), with `set -e -o pipefail`. Since `set -e` does not stop at a failed command
# that `&&` or `||` chains, a run block must not chain commands outside a subshell `( ... )`.
# Each run starts from an empty home, build/doc-home, which holds every file block; apt-get's
# questions are answered yes, as the reader would. A session that uses sudo is left out, with
# one line, unless the user is root (sudo is then the command itself when it is not installed)
# or sudo needs no password.
#   bash scripts/doc-commands.sh               lists the sessions
#   bash scripts/doc-commands.sh SESSION...    runs them in turn
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
home=$top/build/doc-home
mapfile -t pages < <(find README.md docs -name '*.md' | sort)

# blocks <kind> <name> [finally]: the shell text of the blocks marked `<kind>: <name>`, in page
# order. For run blocks, each block is shown before it runs and names its place in kv_at.
blocks() {
  awk -v kind="$1" -v name="$2" -v finally="${3:-}" '
    function fail(msg) { printf "%s:%d: %s\n", FILENAME, FNR, msg > "/dev/stderr"; bad = 1 }
    FNR == 1 { marker = ""; fence = 0 }
    fence && /^```/ {
      fence = 0
      if (take && kind == "run") printf "%sKV_BLOCK_END\n%s", text, text
      if (take && kind == "file") printf "%s", text
      take = 0
      next
    }
    fence {
      if (take) {
        text = text $0 "\n"
        line = $0
        gsub(/\047[^\047]*\047/, "", line)
        gsub(/"[^"]*"/, "", line)
        while (gsub(/\([^()]*\)/, "", line)) {}
        if (kind == "run" && line ~ /&&|\|\|/)
          fail("a run block chains commands with && or ||, which set -e does not stop at")
      }
      next
    }
    /^```/ {
      fence = 1
      take = marker != "" && mkind == kind && mname == name && mfinally == finally
      marker = ""
      text = ""
      if (take && kind == "run")
        printf "kv_at=%s:%d\nkv_show <<\047KV_BLOCK_END\047\n", FILENAME, FNR
      next
    }
    match($0, /^<!-- (run|file): [^ ]+(, finally)? -->$/) {
      marker = $0
      sub(/^<!-- /, "", marker)
      sub(/ -->$/, "", marker)
      mkind = marker
      sub(/:.*/, "", mkind)
      mname = marker
      sub(/^[a-z]+: /, "", mname)
      mfinally = ""
      if (sub(/, finally$/, "", mname)) mfinally = "finally"
      next
    }
    /^<!-- (run|file):/ { fail("marker not understood: " $0) }
    { marker = "" }
    END { exit bad }
  ' "${pages[@]}"
}

# Every marker of a kind, one name per line.
names() {
  sed -n "s/^<!-- $1: \([^ ,]*\)\(, finally\)\? -->\$/\1/p" "${pages[@]}" | awk '!seen[$0]++'
}

if [ $# -eq 0 ]; then
  echo "Sessions of the pages (bash scripts/doc-commands.sh SESSION...):"
  names run | sed 's/^/  /'
  exit 0
fi

rm -rf "$home"
mkdir -p "$home"
while read -r path; do
  [ -n "$path" ] || continue
  mkdir -p "$(dirname "$home/$path")"
  blocks file "$path" >"$home/$path"
done < <(names file)
printf 'APT::Get::Assume-Yes "true";\n' >"$home/apt.conf"

prelude='set -e -o pipefail
kv_at="the start"
kv_show() { printf "\n--- %s\n" "$kv_at"; sed "s/^/\$ /"; }
trap '\''rc=$?; [ $rc -eq 0 ] || echo "doc-commands: failed at $kv_at (exit $rc)" >&2'\'' EXIT
if [ "$(id -u)" -eq 0 ] && ! command -v sudo >/dev/null; then sudo() { "$@"; }; fi
'

for session in "$@"; do
  if ! grep -qxF "$session" <<<"$(names run)"; then
    echo "doc-commands: no page has a session \"$session\"" >&2
    exit 1
  fi
  main=$(blocks run "$session")
  last=$(blocks run "$session" finally)
  if grep -qw sudo <<<"$main$last" && [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
    echo "doc-commands: $session left out: it uses sudo, which asks for a password here"
    continue
  fi
  echo "=== doc-commands: $session"
  rc=0
  HOME=$home APT_CONFIG=$home/apt.conf DEBIAN_FRONTEND=noninteractive \
    bash -c "$prelude$main" || rc=$?
  if [ -n "$last" ]; then
    HOME=$home APT_CONFIG=$home/apt.conf DEBIAN_FRONTEND=noninteractive \
      bash -c "$prelude$last" || rc=$((rc ? rc : $?))
  fi
  if [ $rc -ne 0 ]; then exit $rc; fi
done
echo "doc-commands: $* ran as the pages give them"
