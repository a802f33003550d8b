#!/usr/bin/env bash
# Cleans up after one test program, however it ends (a sanitizer stop, a crash, a time-out's kill): waits
# until the program is gone, stops every loopback Firebird server under its temporary folder and removes
# the folder.
#   reaper.sh PID STARTTIME DIR
set -uo pipefail

pid="${1:?pid}"
started="${2:?start time}"
dir="${3:?folder}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# The program counts as running while /proc shows a live process of that id and start time (an id the
# kernel gave to a later process is not it).
alive() {
  local stat
  stat="$(cat "/proc/$pid/stat" 2>/dev/null)" || return 1
  stat="${stat##*) }"
  # Fields after the name: state is the first, the start time the 20th.
  local fields=($stat)
  [ "${fields[0]}" != Z ] && [ "${fields[19]}" = "$started" ]
}

while alive; do sleep 0.5; done
case "$dir" in
  */quelto-test-*) ;;
  *) exit 0 ;;
esac
[ -d "$dir" ] || exit 0
# A server's folder holds its reserved port (fbserver.sh start).
while IFS= read -r reserved; do
  "$here/fbserver.sh" stop "$(dirname "$reserved")" >/dev/null 2>&1 || true
done < <(find "$dir" -name reserved -type f 2>/dev/null)
rm -rf "$dir"
