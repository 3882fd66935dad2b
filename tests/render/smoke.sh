#!/usr/bin/env bash
# The rendered smoke test: the game plays a scripted run in a 1080x1920 window under Xvfb with
# software GL, checks its screenshots and view state itself, and leaves the PNGs in OUT.
# Exit 77 (skipped) when no X server can be started here.
set -uo pipefail
game="$1"
out="$2"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "smoke: xvfb-run is not installed (scripts/setup installs it); skipping"
  exit 77
fi
screen="-screen 0 1080x1920x24"
if ! timeout 20 xvfb-run -a -s "$screen" true >/dev/null 2>&1; then
  echo "smoke: no X server could be started; skipping"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
rm -f "$out/rc"
timeout 80 xvfb-run -a -s "$screen" bash -c '"$@"; echo $? >"$0"' "$out/rc" \
  "$game" --window 1080x1920 --seed 7 --data-dir "$out/data" --autoplay-smoke "$out"
rc=$?
if [ $rc -eq 124 ]; then echo "smoke: timed out"; exit $rc; fi
# The game's own exit code: xvfb-run's clean-up can fail on a busy machine and hide it.
if [ -s "$out/rc" ]; then rc=$(cat "$out/rc"); fi
exit $rc
