#!/usr/bin/env bash
# --screenshot under Xvfb: the picture is written and the game exits 0; where it cannot be
# written the game says so and exits 1. Exit 77 (skipped) when no X server can be started here.
set -uo pipefail
game="$1"
out="$2"
if ! command -v xvfb-run >/dev/null 2>&1 || ! timeout 20 xvfb-run -a true >/dev/null 2>&1; then
  echo "screenshot: no X server could be started; skipping"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The game's own exit code, kept apart from xvfb-run's (its clean-up can fail on a busy machine).
shoot() {
  rm -f "$out/rc"
  timeout 60 xvfb-run -a -s "-screen 0 540x960x24" bash -c '"$@"; echo $? >"$0"' "$out/rc" \
    "$game" --window 270x480 --seed 7 --data-dir "$out/data" --screenshot "$1" \
    --after-frames 3 2>"$out/stderr"
  [ -s "$out/rc" ] || { echo "screenshot: the game did not run"; cat "$out/stderr"; exit 1; }
  return "$(cat "$out/rc")"
}
shoot "$out/shot.png" || { echo "screenshot: the game failed"; cat "$out/stderr"; exit 1; }
[ -s "$out/shot.png" ] || { echo "screenshot: no picture written"; exit 1; }
touch "$out/a-file"  # a directory that cannot be made: its parent is a file
shoot "$out/a-file/shot.png"
rc=$?
[ $rc -eq 1 ] || { echo "screenshot: an unwritten picture exited $rc"; exit 1; }
grep -q "cannot write the screenshot" "$out/stderr" || { echo "screenshot: no message"; exit 1; }
echo "screenshot: passed"
