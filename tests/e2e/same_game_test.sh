#!/usr/bin/env bash
# The same game from two builds: a cross build (the arm64 game, under emulation) against the
# native build it takes its assets from. Each plays the same run, one after the other in the
# same folder (so that no path told apart could hide a difference), and both must end with the
# same status, print the same lines and leave the same files: the dumps and the store byte for
# byte, the pictures (shots, the photo, the storyboard) pixel for pixel, as near as SDL draws them.
#
# SDL2's software renderer does not turn a picture to the same pixels on every processor (the
# same angle and rectangle given to SDL_RenderCopyEx come out a few levels of 255 apart at the
# edges of the turned picture, arm64 against x86-64): a picture may differ by at most
# $peak_limit of 255 in any channel, on under 1% of its pixels. Where everything is placed is in
# the dumps, and those must be the same to the bit.
#   same_game_test.sh NATIVE_EXE OTHER_EXE ASSETS EXPECT -- ARGS...
# EXPECT is what the native run must leave, so that two runs doing nothing do not pass as the
# same: "file:NAME" (a file it wrote) or "line:REGEX" (a line it printed).
set -uo pipefail
peak_limit=4
native=$1 other=$2 assets=$3 expect=$4
shift 4
[ "${1:-}" = "--" ] && shift
work=$(mktemp -d /tmp/brimbel-same-XXXXXX)
trap 'rm -rf "$work"' EXIT

# The run's status and what it printed are files of its folder too, compared with the rest.
play_run() {  # name exe ARGS...
  local name=$1 exe=$2
  shift 2
  mkdir "$work/run"
  (cd "$work/run" && "$exe" "$@" --assets "$assets" --data-dir data >stdout.txt 2>stderr.txt; echo $? >status.txt)
  mv "$work/run" "$work/$name"
}
play_run native "$native" "$@"
play_run other "$other" "$@"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

status=$(cat "$work/native/status.txt")
if [ "$status" != 0 ]; then
  echo "FAIL: the native run ended with status $status:" >&2
  tail -n 20 "$work/native/stderr.txt" >&2
  exit 1
fi
case $expect in
  file:*) [ -f "$work/native/${expect#file:}" ] || fail "the native run left no ${expect#file:}" ;;
  line:*) grep -Eq "${expect#line:}" "$work/native/stdout.txt" || fail "the native run printed no line like ${expect#line:}" ;;
esac

# Every file either run left, by its path inside its folder; each must be in both, the same.
(cd "$work/native" && find . -type f | sort) >"$work/native.list"
(cd "$work/other" && find . -type f | sort) >"$work/other.list"
if ! diff -u "$work/native.list" "$work/other.list" >"$work/lists.diff"; then
  fail "the two runs left different files:"
  cat "$work/lists.diff" >&2
fi
# Two PNGs of the same size whose pixels are within the limits above; else false, with $why.
same_picture() {
  local sizes peak count
  sizes=$(identify -format '%wx%h ' "$1" "$2" 2>&1) || { why="not a PNG: $sizes"; return 1; }
  read -r a b <<<"$sizes"
  [ "$a" = "$b" ] || { why="$a against $b"; return 1; }
  # ImageMagick's peak error is in 16-bit levels; the count is of pixels that differ at all.
  peak=$(compare -metric PAE "$1" "$2" null: 2>&1 | awk '{ printf "%d", $1 * 255 / 65535 + 0.999 }')
  count=$(compare -metric AE "$1" "$2" null: 2>&1 | awk '{ printf "%d", $1 }')
  local w=${a%x*} h=${a#*x}
  why="$count pixels differ, by up to $peak of 255"
  [ "$peak" -le "$peak_limit" ] && [ $((count * 100)) -lt $((w * h)) ]
}

compared=0
while IFS= read -r file; do
  [ -f "$work/other/$file" ] || continue
  compared=$((compared + 1))
  cmp -s "$work/native/$file" "$work/other/$file" && continue
  case $file in
    *.png)
      if same_picture "$work/native/$file" "$work/other/$file"; then
        echo "$file: $why (within the limits)"
      else
        fail "$file: $why"
      fi
      ;;
    *) fail "$file differs:"; diff "$work/native/$file" "$work/other/$file" | head -n 20 >&2 ;;
  esac
done <"$work/native.list"

[ "$failures" -eq 0 ] || exit 1
echo "the same game: status 0, $compared files alike ($(grep -c . "$work/native/stdout.txt") lines printed)"
