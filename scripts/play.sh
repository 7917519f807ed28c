#!/usr/bin/env bash
# Plays the sample world on this machine: starts the test gate on 127.0.0.1
# with the sample world, then the client with "startgame" from the game
# folder, and stops the gate when the client ends.
#
#   scripts/play.sh <build folder> [port] [client arguments ...]
#
# The port defaults to 1973, where the sample server list's gates point; the
# client reads its gate port from "gate_port" in the game folder's
# scripts/gix.cfg, so a caller that picks another port sets it there too.
# GIX_GAME_DIR names the game folder (default: gamedata/ of this project).
# Without a display the client runs headless (SDL's dummy drivers) until its
# input script or an interrupt ends it; an interrupt of this script reaches
# the client, which ends as a closed window ends it. The gate's output goes to
# <game folder>/log/gixgate.txt. The exit code is the client's.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: scripts/play.sh <build folder> [port] [client arguments ...]}" && pwd)"
shift
port=1973
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  port="$1"
  shift
fi
game="$(cd "${GIX_GAME_DIR:-$root/gamedata}" && pwd)"
gate="$build/tools/gate/gixgate"
client="$build/app/gix"
for program in "$gate" "$client"; do
  if [ ! -x "$program" ]; then
    echo "play.sh: $program is not built" >&2
    exit 2
  fi
done

# The client keeps its logs, options, account and screenshots in the game
# folder, and the gate's output goes there too.
if ! mkdir -p "$game/log" 2>/dev/null || [ ! -w "$game" ] || [ ! -w "$game/log" ]; then
  echo "play.sh: the game folder $game cannot be written (logs, options and screenshots go there); copy it to a writable place and name it in GIX_GAME_DIR" >&2
  exit 2
fi
# The gate's output goes to a file of its own until it listens, so a gate
# that cannot start leaves the log of one already running there as it was.
gate_log="$game/log/gixgate.txt"
if ! gate_out=$(mktemp "$game/log/gixgate.XXXXXX" 2>/dev/null); then
  echo "play.sh: no file can be made in $game/log (is its disk full?)" >&2
  exit 2
fi
# The gate runs in the game folder: it reads the packet scrambler's scripts
# and settings there, as the client does.
(cd "$game" && exec "$gate" "$port" "$root/tools/gate/world.lua") >"$gate_out" 2>&1 &
gate_pid=$!
stop_gate() {
  kill "$gate_pid" 2>/dev/null || true
  wait "$gate_pid" 2>/dev/null || true
}
trap stop_gate EXIT

# The gate prints its port once it listens, or ends at once when it cannot.
for _ in $(seq 1 100); do
  if grep -q '^port ' "$gate_out" 2>/dev/null; then
    break
  fi
  if ! kill -0 "$gate_pid" 2>/dev/null; then
    if grep -qE 'errno 98|in use' "$gate_out"; then
      echo "play.sh: port $port on 127.0.0.1 is taken by another program; stop it or give another port" >&2
    else
      echo "play.sh: the test gate did not start:" >&2
      cat "$gate_out" >&2
    fi
    rm -f "$gate_out"
    exit 2
  fi
  sleep 0.1
done
if ! grep -q '^port ' "$gate_out"; then
  echo "play.sh: the test gate did not start listening on port $port (or could not write to $game/log: is its disk full?)" >&2
  rm -f "$gate_out"
  exit 2
fi
# The gate goes on writing to the file under its usual name.
mv -f "$gate_out" "$gate_log"

cd "$game"
# With job control on, the client in the background keeps the default
# interrupt handling (a non-interactive shell would have it ignore SIGINT).
set -m
if [ -n "${DISPLAY:-}" ]; then
  "$client" startgame "$@" &
else
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$client" startgame "$@" &
fi
client_pid=$!
# An interrupt of this script is the client's: it ends as a closed window ends it.
trap 'kill -INT "$client_pid" 2>/dev/null || true' INT TERM
status=0
wait "$client_pid" || status=$?
while kill -0 "$client_pid" 2>/dev/null; do
  status=0
  wait "$client_pid" || status=$?
done
exit "$status"
