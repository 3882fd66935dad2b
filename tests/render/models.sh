#!/usr/bin/env bash
# Every model drawn with and without back-face culling under Xvfb with software GL: the culled
# pictures must show no holes. Contact sheets land in OUT. Exit 77 (skipped) without an X server.
set -uo pipefail
check="$1"
assets="$2"
out="$3"
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "models: xvfb-run is not installed (scripts/setup installs it); skipping"
  exit 77
fi
if ! timeout 20 xvfb-run -a -s "-screen 0 640x480x24" true >/dev/null 2>&1; then
  echo "models: no X server could be started; skipping"
  exit 77
fi
export LIBGL_ALWAYS_SOFTWARE=1
timeout 110 xvfb-run -a -s "-screen 0 640x480x24" "$check" "$assets" "$out"
