#!/usr/bin/env bash
# A private Firebird server on loopback for tests: its own root folder, security database, lock folder and
# port, so it never touches the machine's own Firebird set-up.
#   fbserver.sh start DIR     starts it, writes DIR/port and DIR/pid
#   fbserver.sh stop DIR      stops it and removes DIR
#   fbserver.sh kill DIR      ends the server process at once, as a crash would; DIR stays
#   fbserver.sh restart DIR   starts the server of DIR again on its port
set -euo pipefail

cmd="${1:?start or stop}"
dir="${2:?folder}"
base=/usr/lib/x86_64-linux-gnu/firebird/3.0
[ -d "$base" ] || base="$(dirname "$(dirname "$(readlink -f /usr/sbin/firebird)")")/lib/$(uname -m)-linux-gnu/firebird/3.0"
password="${QUELTO_FB_PASSWORD:-plumbline}"

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
# A port stays reserved for its server folder until that server is stopped for good, so a server that a
# test has killed and will restart never finds its port taken by another test's new server.
# One set of reservations for every test program of the machine, whatever temporary folder each has.
reserved="${QUELTO_SHARED_TMP:-${TMPDIR:-/tmp}}/quelto-fbports"
reserve_port() {
  mkdir -p "$reserved"
  local port owner
  for port in $(seq 30500 30999); do
    port_in_use "$port" && continue
    if [ -d "$reserved/$port" ]; then
      owner="$(cat "$reserved/$port/owner" 2>/dev/null || true)"
      # A reservation whose folder is gone was left by a run that ended without stopping its server.
      [ -n "$owner" ] && [ ! -d "$owner" ] && mv "$reserved/$port" "$reserved/stale.$$.$port" 2>/dev/null &&
        rm -rf "$reserved/stale.$$.$port"
    fi
    if mkdir "$reserved/$port" 2>/dev/null; then
      echo "$dir" > "$reserved/$port/owner"
      echo "$port" > "$dir/reserved"
      echo "$port"
      return 0
    fi
  done
  echo "fbserver: no free port" >&2
  return 1
}
release_port() {
  [ -f "$dir/reserved" ] || return 0
  local port; port="$(cat "$dir/reserved")"
  [ "$(cat "$reserved/$port/owner" 2>/dev/null || true)" = "$dir" ] && rm -rf "$reserved/$port"
  return 0
}
# A process that has ended counts as gone even before its new parent reaps it.
running() { [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* (.*) Z' "/proc/$1/stat" 2>/dev/null; }

stop() {
  if [ -f "$dir/pid" ]; then
    local pid; pid="$(cat "$dir/pid")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do running "$pid" || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  release_port
  rm -rf "$dir"
}

start() {
  [ -x /usr/sbin/firebird ] || { echo "fbserver: /usr/sbin/firebird is missing (package firebird3.0-server)" >&2; exit 1; }
  stop
  mkdir -p "$dir/root" "$dir/lock" "$dir/data"
  for f in firebird.msg intl plugins lib UDF plugins.conf; do
    [ -e "$base/$f" ] && ln -s "$base/$f" "$dir/root/$f"
  done
  local port
  port="$(reserve_port)"
  # A fresh security database from the installed one, with our own SYSDBA password.
  cp /var/lib/firebird/3.0/system/security3.fdb "$dir/root/security3.fdb"
  cat > "$dir/root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/root/security3.fdb
UdfAccess = None
AuthServer = Srp
UserManager = Srp
CONF
  echo "security.db = $dir/root/security3.fdb" > "$dir/root/databases.conf"
  echo "create or alter user SYSDBA password '$password' using plugin Srp; commit;" |
    FIREBIRD="$dir/root" FIREBIRD_LOCK="$dir/lock" isql-fb -q -user SYSDBA "$dir/root/security3.fdb" >/dev/null
  launch "$port" || { stop; exit 1; }
}

# Starts the server of $dir on port $1 and waits until it listens.
launch() {
  local port="$1" pid
  FIREBIRD="$dir/root" FIREBIRD_LOCK="$dir/lock" setsid /usr/sbin/firebird -p "$port" >>"$dir/server.log" 2>&1 </dev/null &
  pid=$!
  echo "$pid" > "$dir/pid"
  for _ in $(seq 200); do
    if port_in_use "$port" && running "$pid"; then
      echo "$port" > "$dir/port"
      echo "fbserver: listening on 127.0.0.1/$port"
      return 0
    fi
    sleep 0.05
  done
  echo "fbserver: the server did not start" >&2
  cat "$dir/server.log" >&2 || true
  return 1
}

kill_server() {
  [ -f "$dir/pid" ] || return 0
  local pid; pid="$(cat "$dir/pid")"
  kill -9 "$pid" 2>/dev/null || true
  for _ in $(seq 50); do running "$pid" || break; sleep 0.05; done
  rm -f "$dir/pid"
}

restart() {
  [ -f "$dir/port" ] || { echo "fbserver: $dir holds no server" >&2; exit 1; }
  kill_server
  launch "$(cat "$dir/port")" || exit 1
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  kill) kill_server ;;
  restart) restart ;;
  *) echo "usage: fbserver.sh start|stop|kill|restart DIR" >&2; exit 2 ;;
esac
