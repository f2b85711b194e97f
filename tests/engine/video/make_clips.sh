#!/bin/sh
# Makes the video tests' clips once per build (tests/CMakeLists.txt) into the folder given:
#   clip.webm, clip.mp4  3 s of 160 x 120 pictures at 25 per second, plain red for the first 1.5 s and
#                        plain blue after, with a 440 Hz tone at 1/8 of full scale (VP8 + Vorbis, H.264 + AAC)
#   sound.webm           the tone alone, no picture track
#   wav.webm             the tone as WAV, whatever the file is called
# tests/engine/video/VideoFiles.h names the same facts for the tests.
set -eu
out=$1
mkdir -p "$out"
pictures='color=c=red:s=160x120:r=25:d=1.5[a];color=c=blue:s=160x120:r=25:d=1.5[b];[a][b]concat=n=2:v=1:a=0'
tone='sine=frequency=440:duration=3'
ffmpeg_quiet() { ffmpeg -nostdin -v error -y "$@"; }
ffmpeg_quiet -f lavfi -i "$pictures" -f lavfi -i "$tone" -c:v libvpx -b:v 200k -c:a libvorbis -shortest "$out/clip.webm"
ffmpeg_quiet -f lavfi -i "$pictures" -f lavfi -i "$tone" -c:v libx264 -pix_fmt yuv420p -c:a aac -shortest "$out/clip.mp4"
ffmpeg_quiet -f lavfi -i "$tone" -c:a libvorbis "$out/sound.webm"
ffmpeg_quiet -f lavfi -i "$tone" -f wav "$out/wav.webm"
