#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# Writes the intro as video files with its music. Run with --help for what it makes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage()
{
  cat <<'HELP'
usage: scripts/capture.sh [OUT] [SECONDS]

Writes the intro with its music into the folder OUT (default: out/video/):
  hoarlight.mkv            lossless master: FFV1 RGB, 320 x 240, 50 frames a second
                           (one per 20 ms, the desktop's pace), the music as PCM,
                           22050 Hz 16-bit stereo
  hoarlight-1280x960.mp4   for uploading: H.264 + AAC, each pixel a 4 x 4 block
  hoarlight-1440x1080.mp4  the same 1280 x 960 picture centred on black
  hoarlight-1280x960.webm  VP9 + Opus, as the first .mp4
  preview.webp             4 looping seconds at 320 x 240 (frames 301 to 500) for the
                           README; a capture shorter than 10 s gives its first 4 seconds
The upload files are yuv420p, BT.709, limited range, and tagged so; their sound is
resampled to 48 kHz.

SECONDS is the length. The default is one pass of the music plus 2 s: 146 s for the
committed data/music.dat, whose pass lasts 2 min 24 s.

Frame N of every file is frame N of the program, the first flipped frame being frame 1:
tools/render_frames draws them with the intro's own code, through the handheld build
(the same picture, without the frame pause). The sound is the desktop build's own music
code (SDL_mixer, 22050 Hz, 16-bit stereo, the module played once) rendered by
tools/render_music; its first sample lies at the start of frame 1.

Installs what is missing (scripts/packages/base.txt, capture.txt) and builds the two
tools in build/. DEMO_CAPTURE_TOOLS=FOLDER uses the tools already built there instead.
HELP
}

case "${1:-}" in
  -h|--help) usage; exit 0 ;;
esac
[ $# -le 2 ] || { usage >&2; exit 2; }
out=${1:-$root/out/video}
seconds=${2:-}
if [ -n "$seconds" ] && ! [[ "$seconds" =~ ^[0-9]+([.][0-9]+)?$ && "$seconds" != 0 ]]; then
  echo "capture.sh: SECONDS must be a positive number of seconds, not '$seconds'" >&2
  exit 2
fi

if [ -n "${DEMO_CAPTURE_TOOLS:-}" ]; then
  tools=$DEMO_CAPTURE_TOOLS
else
  "$root/scripts/install-deps.sh" base capture
  build=$root/build
  # A tree the tests were built in keeps them, a new one goes without.
  tests=OFF
  grep -qsx 'DEMO_TESTS:BOOL=ON' "$build/CMakeCache.txt" && tests=ON
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO_TESTS=$tests -DDEMO_TOOLS=ON >/dev/null
  cmake --build "$build" --target render_frames render_music -j"$(nproc)" >/dev/null
  tools=$build/tools
fi
for tool in render_frames render_music; do
  [ -x "$tools/$tool" ] || { echo "capture.sh: no $tool in $tools" >&2; exit 1; }
done
command -v ffmpeg >/dev/null || { echo "capture.sh: ffmpeg is missing (scripts/packages/capture.txt)" >&2; exit 1; }

mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "rendering the music..."
"$tools/render_music" "$root/data" "$work/music.raw"
pass_samples=$(( $(stat -c %s "$work/music.raw") / 4 ))
# 22050 Hz at 50 frames a second: 441 samples a frame.
if [ -n "$seconds" ]; then
  frames=$(awk -v s="$seconds" 'BEGIN { f = int(s * 50 + 0.5); print f < 1 ? 1 : f }')
else
  frames=$(( (pass_samples + 440) / 441 + 100 ))
fi
samples=$(( frames * 441 ))
if [ "$frames" -ge 500 ]; then
  preview_first=301 preview_frames=200
else
  preview_first=1 preview_frames=$(( frames < 200 ? frames : 200 ))
fi

# Prints ffmpeg's -progress reports as frames done and time left: in place on a
# terminal, a line every 15 s in a log.
show_progress()
{
  local total=$1 key value frame=0 start=$EPOCHREALTIME last=0 line
  while IFS='=' read -r key value; do
    case $key in
      frame) frame=$value ;;
      progress)
        line=$(awk -v f="$frame" -v t="$total" -v s="$start" -v n="$EPOCHREALTIME" 'BEGIN {
          line = sprintf("  frame %d of %d (%d %%)", f, t, 100 * f / t)
          if (f > 0 && f < t && n - s >= 5) {
            left = int((n - s) / f * (t - f) + 0.5)
            line = line sprintf(", about %s left", left >= 60 ? sprintf("%d min %d s", left / 60, left % 60) : left " s")
          }
          print line }')
        if [ -t 1 ]; then
          printf '\r%-60s' "$line"
        elif [ "$value" = end ] || (( ${EPOCHREALTIME%.*} - last >= 15 )); then
          echo "$line"
          last=${EPOCHREALTIME%.*}
        fi
        ;;
    esac
  done
  [ -t 1 ] && echo
  return 0
}

tags=(-colorspace bt709 -color_primaries bt709 -color_trc bt709 -color_range tv)
echo "encoding $frames frames ($(awk -v f="$frames" 'BEGIN { printf "%.2f", f / 50 }') s) into $out..."
"$tools/render_frames" "$root/data" - "$frames" |
  ffmpeg -hide_banner -v error -nostats -progress pipe:1 -y \
    -f rawvideo -pix_fmt rgb24 -video_size 320x240 -framerate 50 -i - \
    -f s16le -ar 22050 -ac 2 -i "$work/music.raw" \
    -filter_complex "
      [0:v]split=3[master][upload][preview_in];
      [upload]scale=1280:960:flags=neighbor,
        scale=out_color_matrix=bt709:out_range=tv:flags=neighbor+accurate_rnd+full_chroma_int,
        format=yuv420p,split=3[v960][v1080_in][vweb];
      [v1080_in]pad=1440:1080:80:60:color=black[v1080];
      [preview_in]trim=start_frame=$((preview_first - 1)):end_frame=$((preview_first - 1 + preview_frames)),
        setpts=PTS-STARTPTS[preview];
      [1:a]apad=whole_len=$samples,atrim=end_sample=$samples,asplit=2[amaster][aupload_in];
      [aupload_in]aresample=48000,asplit=3[a960][a1080][aweb]" \
    -map '[master]' -map '[amaster]' -c:v ffv1 -level 3 -coder 1 -context 1 -g 1 -slicecrc 1 \
      -pix_fmt bgr0 -c:a pcm_s16le "$out/hoarlight.mkv" \
    -map '[v960]' -map '[a960]' -c:v libx264 -preset veryfast -crf 14 -c:a aac -b:a 192k \
      "${tags[@]}" -movflags +faststart "$out/hoarlight-1280x960.mp4" \
    -map '[v1080]' -map '[a1080]' -c:v libx264 -preset veryfast -crf 14 -c:a aac -b:a 192k \
      "${tags[@]}" -movflags +faststart "$out/hoarlight-1440x1080.mp4" \
    -map '[vweb]' -map '[aweb]' -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -row-mt 1 -crf 18 -b:v 0 \
      -c:a libopus -b:a 160k "${tags[@]}" "$out/hoarlight-1280x960.webm" \
    -map '[preview]' -c:v libwebp_anim -lossless 0 -quality 75 -loop 0 "$out/preview.webp" |
  show_progress "$frames"

echo "done: pass of the music $(awk -v s="$pass_samples" 'BEGIN { printf "%.2f", s / 22050 }') s," \
  "preview frames $preview_first to $((preview_first + preview_frames - 1))"
# Every frame the program drew, once: each file holds as many pictures as were asked for.
for file in hoarlight.mkv hoarlight-1280x960.mp4 hoarlight-1440x1080.mp4 hoarlight-1280x960.webm; do
  read -r count duration < <(ffprobe -v error -select_streams v -count_packets \
    -show_entries stream=nb_read_packets:format=duration -of default=noprint_wrappers=1:nokey=1 "$out/$file" | xargs)
  if [ "$count" != "$frames" ]; then
    echo "capture.sh: $out/$file holds $count frames, not $frames" >&2
    exit 1
  fi
  printf '  %-50s %8.1f MB %8.2f s\n' "$out/$file" "$(awk -v b="$(stat -c %s "$out/$file")" 'BEGIN { print b / 1e6 }')" "$duration"
done
# ffprobe reads no animated WebP: its length is the frames it was given.
printf '  %-50s %8.1f MB %8.2f s\n' "$out/preview.webp" "$(awk -v b="$(stat -c %s "$out/preview.webp")" 'BEGIN { print b / 1e6 }')" \
  "$(awk -v f="$preview_frames" 'BEGIN { print f / 50 }')"
