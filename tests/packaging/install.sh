#!/usr/bin/env bash
# The install rules and the data lookup: a DESTDIR install of this build checked like a package,
# the same tree moved to another prefix, and a build tree moved with and without its checkout.
#   tests/packaging/install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "install test: $*" >&2
  exit 1
}
export XDG_DATA_DIRS=/nonexistent
unset KORVANNE_ASSETS
export ASAN_OPTIONS=detect_leaks=0

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
"$source/packaging/check-install" "$work/root" /usr

# Another prefix: the programs look beside themselves, not where they were built to go.
mkdir -p "$work/elsewhere"
mv "$work/root/usr" "$work/elsewhere/opt"
cd /
printf 'start\nget Save.revision\n' | "$work/elsewhere/opt/bin/korvanne-console" --seed 1 >/dev/null ||
  fail "a moved prefix lost its data"

# A build tree moved together with its checkout keeps its relative link to the data.
rel="$(realpath --relative-to="$source" "$build")"
case "$rel" in
  ../*)
    echo "install test: the build tree is outside the checkout; moved-tree checks skipped"
    ;;
  *)
    tree="$work/tree"
    mkdir -p "$tree/$rel"
    cp -r "$source/assets" "$tree/assets"
    cp "$build/korvanne-console" "$tree/$rel/"
    cp -P "$build/assets" "$tree/$rel/assets"
    printf 'start\n' | "$tree/$rel/korvanne-console" --seed 1 >/dev/null ||
      fail "a moved checkout lost its data"

    # Without the checkout: a clear error naming every place searched, and exit status 2.
    rm -rf "$tree/assets"
    set +e
    message="$("$tree/$rel/korvanne-console" --seed 1 </dev/null 2>&1)"
    rc=$?
    set -e
    [ $rc -eq 2 ] || fail "expected exit 2 without data, got $rc: $message"
    for place in "$(dirname "$tree/$rel")/share/korvanne" "$tree/$rel/assets" \
      /nonexistent/korvanne; do
      grep -qF "$place" <<<"$message" || fail "the error does not name $place: $message"
    done
    ;;
esac
echo "install test: passed"
