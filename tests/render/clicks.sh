#!/usr/bin/env bash
# The click test: the game in a real window under Xvfb with software GL, played by real mouse and
# key events from xdotool; every step checks its effect in the game. Leaves report.txt and the
# screenshots in OUT. Exit 77 (skipped) when no X server or no xdotool is available here.
set -uo pipefail
game="$1"
out="$2"
size="${3:-540x960}"
language="${4:-en}"
for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "clicks: $tool is not installed (scripts/setup installs it); skipping"
    exit 77
  fi
done
screen="-screen 0 ${size}x24"
if ! timeout 20 xvfb-run -a -s "$screen" true >/dev/null 2>&1; then
  echo "clicks: no X server could be started; skipping"
  exit 77
fi
# The online run keeps its services' files in OUT: it clears OUT itself.
if [ -z "${CLICK_KEEP_OUT:-}" ]; then rm -rf "$out"; fi
mkdir -p "$out/pictures" "$out/documents"
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# Screenshots taken with F12 land here, not in the tester's own pictures.
export XDG_PICTURES_DIR="$out/pictures"
# Copies of the record are saved and looked for here.
export XDG_DOCUMENTS_DIR="$out/documents" XDG_DESKTOP_DIR="$out/desktop" XDG_DOWNLOAD_DIR="$out/downloads"
# A first start in English whatever the tester's language; the store page the rating prompt
# opens goes to a browser that does nothing.
unset LANGUAGE LC_ALL LC_MESSAGES XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION
export LANG=C.UTF-8 BROWSER=true
# xdg-open asks the desktop's URL handler before BROWSER, and a browser installed for the web
# tests would start: the game's opener finds this one first.
mkdir -p "$out/bin" && printf '#!/bin/sh\nexit 0\n' > "$out/bin/xdg-open" && chmod +x "$out/bin/xdg-open"
export PATH="$out/bin:$PATH"
# CLICK_EXTRA_ARGS: more flags for the game (the online run's --services URL).
# shellcheck disable=SC2086
timeout 380 xvfb-run -a -s "$screen" "$game" --window "$size" --seed 7 \
  --data-dir "$out/data" --click-test "$out" --click-language "$language" ${CLICK_EXTRA_ARGS:-}
rc=$?
if [ $rc -eq 124 ]; then echo "clicks: timed out"; fi
exit $rc
