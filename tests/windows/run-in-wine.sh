#!/usr/bin/env bash
# Runs a Windows program under wine, as the game's machine would run it:
#   run-in-wine.sh WINEPREFIX PROGRAM.exe ARGS...
# wine32 needs a kernel that runs 32-bit programs. Where this one cannot,
# the run is skipped: one plain line, and exit code 77, which the test
# reports as skipped, never as passed.
set -uo pipefail
prefix=$1
shift

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
if ! printf 'int main(void) { return 0; }\n' | cc -m32 -x c - -o "$probe/run32" 2>"$probe/log"; then
  echo "cannot build a 32-bit probe program (gcc-multilib missing?): $(cat "$probe/log")"
  exit 1
fi
if ! "$probe/run32" 2>/dev/null; then
  echo "skipped: this kernel cannot run 32-bit programs, so wine32 cannot run the Windows plug-ins here"
  exit 77
fi
if ! command -v wine >/dev/null; then
  echo "wine is not installed, though this kernel runs 32-bit programs: run scripts/setup-deps"
  exit 1
fi

mkdir -p "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
exec wine "$@"
