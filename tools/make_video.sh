#!/usr/bin/env bash
# Makes the demo chapter's short video, content/video/demo.webm: 4 s of a moving coloured test
# picture at 320 x 180 with a 440 Hz tone, VP8 and Vorbis in WebM, kept under 300 KB.
# Run it from anywhere; it needs the ffmpeg command-line tool.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/content/video/demo.webm"
limit=$((300 * 1024))

command -v ffmpeg >/dev/null || { echo "make_video.sh: ffmpeg is needed (apt-get install ffmpeg)" >&2; exit 1; }
mkdir -p "$(dirname "$out")"
tmp="$(mktemp "$out.XXXXXX.webm")"
trap 'rm -f "$tmp"' EXIT

# Bit-exact flags and no metadata, so the same ffmpeg makes the same file.
ffmpeg -nostdin -v error -y \
  -f lavfi -i "testsrc2=size=320x180:rate=25:duration=4" \
  -f lavfi -i "sine=frequency=440:duration=4" \
  -c:v libvpx -b:v 300k -threads 1 -c:a libvorbis -q:a 2 -shortest \
  -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
  "$tmp"

size=$(stat -c %s "$tmp")
if (( size >= limit )); then
  echo "make_video.sh: the video came out at $size bytes, over the $limit byte budget" >&2
  exit 1
fi
mv "$tmp" "$out"
trap - EXIT
echo "wrote $out ($size bytes)"
