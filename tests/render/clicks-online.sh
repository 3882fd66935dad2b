#!/usr/bin/env bash
# The click test on the online services: a redis-server and korvanne-services of its own on
# free loopback ports, a rival put on the day's board by a console game first, then the first
# hour by real clicks, typing a Russian name into the settings. Afterwards the rival's game must
# list that name among its rivals. Exit 77 (skipped) as clicks.sh does.
set -uo pipefail
game="$1"
console="$2"
services="$3"
out="$4"
size="${5:-540x960}"
language="${6:-en}"
here="$(cd "$(dirname "$0")" && pwd)"
for tool in redis-server redis-cli python3 setxkbmap; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "clicks-online: $tool is not installed (scripts/setup installs it); skipping"
    exit 77
  fi
done
rm -rf "$out"
mkdir -p "$out/redis"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; }
trap cleanup EXIT
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
redis-server --bind 127.0.0.1 --port "$port" --dir "$out/redis" --save "" --appendonly no \
  --daemonize no > "$out/redis/redis.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do redis-cli -p "$port" ping >/dev/null 2>&1 && break; sleep 0.05; done
"$services" --redis "127.0.0.1:$port" --listen 127.0.0.1:0 > "$out/services.out" \
  2> "$out/services.log" &
pids+=($!)
url=""
for _ in $(seq 200); do
  url=$(sed -n 's/^korvanne-services listening on //p' "$out/services.out")
  [ -n "$url" ] && break
  sleep 0.05
done
if [ -z "$url" ]; then echo "clicks-online: korvanne-services did not start"; exit 1; fi
echo "clicks-online: services at $url"
# The rival: on the day's board with a score before the game under test starts.
rival() {
  "$console" --services "$url" --data-dir "$out/rival" --assets "$here/../../assets" --seed 3
}
printf 'start\nservices wait\nservices name "Borya"\nset Save.Score 120\ncall Data.SaveData\nservices wait\n' |
  rival > "$out/rival-1.txt" 2>&1 || { cat "$out/rival-1.txt"; exit 1; }
CLICK_KEEP_OUT=1 CLICK_EXTRA_ARGS="--services $url" bash "$here/clicks.sh" "$game" "$out" "$size" "$language"
rc=$?
[ $rc -ne 0 ] && exit $rc
# The rival's next start fills its rivals from the board: the typed name is one of them.
printf 'start\nservices wait\nget Data._save.Enemies\n' | rival > "$out/rival-2.txt" 2>&1
if ! grep -q 'Алёна Ёжи' "$out/rival-2.txt"; then
  echo "clicks-online: FAIL the rival's game does not list the typed name among its rivals"
  cat "$out/rival-2.txt"
  exit 1
fi
echo "clicks-online: ok   the rival's game lists the typed name among its rivals"
