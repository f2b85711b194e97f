#!/usr/bin/env bash
# Makes the handwashing story video, content/video/handwashing.webm: the five stills drawn in
# content/art/guides/handwashing_*.svg, each shown while the nurse's line for it is spoken (espeak-ng),
# 480 x 270 at 10 pictures a second, VP8 and Vorbis in WebM, kept under 500 KB.
# Run it from anywhere; it needs rsvg-convert, espeak-ng and the ffmpeg command-line tool.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
art="$root/content/art/guides"
out="$root/content/video/handwashing.webm"
limit=$((500 * 1024))

for tool in rsvg-convert espeak-ng ffmpeg; do
  command -v "$tool" >/dev/null || { echo "make_story_video.sh: $tool is needed (scripts/setup installs it)" >&2; exit 1; }
done

lines=(
  "Hello! I am the nurse. Do you know how to keep germs away?"
  "First, wet your hands with clean running water."
  "Then rub them with soap, between the fingers and under the nails, while you count to twenty."
  "Rinse the soap away, and dry your hands on a clean towel."
  "Well done! Wash your hands before you eat and after the toilet."
)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$(dirname "$out")"

list="$work/parts.txt"
: >"$list"
for i in "${!lines[@]}"; do
  n=$((i + 1))
  rsvg-convert --format png --width 480 --height 270 --output "$work/still_$n.png" -- "$art/handwashing_$n.svg"
  espeak-ng -v en+f3 -s 150 -w "$work/line_$n.wav" -- "${lines[$i]}"
  # Each part: the still for as long as its line, plus a short pause.
  ffmpeg -nostdin -v error -y -loop 1 -framerate 10 -i "$work/still_$n.png" -i "$work/line_$n.wav" \
    -af "apad=pad_dur=0.6" -shortest -r 10 -c:v libvpx -b:v 60k -threads 1 -c:a libvorbis -q:a 1 -ar 22050 -ac 1 \
    -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact "$work/part_$n.webm"
  echo "file '$work/part_$n.webm'" >>"$list"
done

tmp="$work/handwashing.webm"
ffmpeg -nostdin -v error -y -f concat -safe 0 -i "$list" -c copy -map_metadata -1 -fflags +bitexact "$tmp"

size=$(stat -c %s "$tmp")
if (( size >= limit )); then
  echo "make_story_video.sh: the video came out at $size bytes, over the $limit byte budget" >&2
  exit 1
fi
cp "$tmp" "$out"
echo "wrote $out ($size bytes)"
