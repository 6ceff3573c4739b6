#!/usr/bin/env bash
# The locating reader beside mediainfo on the same files, in one run: time per
# file in process (Google Benchmark) and as a whole process (hyperfine), and
# the bytes each reads from the file (strace). Uses the fixtures, one per
# container, and large 720p streams made here, one of them grown to 4 GiB.
# Needs: x264 x265 ffmpeg mkvtoolnix mediainfo hyperfine strace, and a
# release build with benchmarks: cmake --preset release && cmake --build
# --preset release --target corvalin_locate_bench corvalin-cli
# Usage: bench/locate-bench.sh [build-dir] (default build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
bench=$build/bench/corvalin_locate_bench
cli=$build/cli/corvalin-cli
work=${LOCATE_BENCH_DIR:-$(mktemp -d)}
trap 'if [ -z "${LOCATE_BENCH_DIR:-}" ]; then rm -rf "$work"; fi' EXIT
fx=$root/tests/fixtures

files=()
for name in x264-medium.264 x265-hdr10.265 x264-medium.mp4 x265-hdr10-faststart.mp4 \
  x264-medium.mov x265-hdr10.mkv x264-medium-mkvmerge.mkv x265-hdr10.ts x264-medium.m2ts \
  x265-hdr10.avi x265-noinfo.mkv; do
  files+=("$fx/$name")
done

# 10 s of 720p: the first frame alone is larger than the locator's first read.
if [ ! -e "$work/big-x265.mkv" ]; then
  ffmpeg -v error -f lavfi -i testsrc2=size=1280x720:rate=25 -frames:v 250 -pix_fmt yuv420p \
    -f yuv4mpegpipe - > "$work/in.y4m"
  x264 --quiet --no-progress --preset veryfast --crf 18 -o "$work/big-x264.264" "$work/in.y4m"
  x265 --log-level none --no-progress --preset ultrafast --crf 18 --output-depth 10 --hdr10 \
    --master-display "G(13250,34500)B(7500,3000)R(34000,16000)WP(15635,16450)L(10000000,1)" \
    --max-cll "1000,400" --input "$work/in.y4m" -o "$work/big-x265.265"
  rm "$work/in.y4m"
  for s in big-x264 big-x265; do
    raw=$(ls "$work/$s".26?)
    ffmpeg -v error -y -fflags +genpts -r 25 -i "$raw" -c copy "$work/$s.mp4"
    ffmpeg -v error -y -fflags +genpts -r 25 -i "$raw" -c copy -movflags +faststart \
      "$work/$s-faststart.mp4"
    ffmpeg -v error -y -fflags +genpts -r 25 -i "$raw" -c copy "$work/$s.avi"
    ffmpeg -v error -y -i "$work/$s.mp4" -c copy "$work/$s.mkv"
    ffmpeg -v error -y -i "$work/$s.mp4" -c copy "$work/$s.ts"
    ffmpeg -v error -y -i "$work/$s.mp4" -c copy -f mpegts -mpegts_m2ts_mode 1 "$work/$s.m2ts"
  done
  # The same movie with 4 GiB of (sparse) data behind it.
  cp "$work/big-x264-faststart.mp4" "$work/big-x264-4gib.mp4"
  truncate -s 4G "$work/big-x264-4gib.mp4"
  cp "$work/big-x265.ts" "$work/big-x265-4gib.ts"
  truncate -s 4G "$work/big-x265-4gib.ts"
fi
for f in "$work"/big-*; do files+=("$f"); done

echo "## In process: read_settings per file (page cache warm)"
"$bench" --benchmark_min_time=0.2 "${files[@]}" 2>/dev/null |
  awk '/^-|^Benchmark/ {print; next} NF {print}'

# Bytes a process reads from the file itself: read/pread calls on that path.
bytes_read_by() {
  local file=$1
  shift
  strace -f -y -e trace=read,pread64,readv,preadv -o "$work/strace.log" "$@" > /dev/null 2>&1 ||
    true
  awk -v f="<$file>" 'index($0, f) && /= [0-9]+$/ {sum += $NF} END {print sum + 0}' \
    "$work/strace.log"
}

echo
echo "## Whole process: corvalin-cli --source FILE vs mediainfo FILE (hyperfine means)"
printf '%-28s %10s %12s %12s %14s %14s\n' file size cli_ms mediainfo_ms cli_bytes mediainfo_bytes
for f in "${files[@]}"; do
  hyperfine -N --warmup 3 --runs 20 --export-json "$work/h.json" "$cli --source $f" \
    "mediainfo $f" > /dev/null 2>&1
  read -r cli_ms mi_ms < <(python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"];
print(" ".join("%.2f" % (x["mean"] * 1000) for x in r))' "$work/h.json")
  printf '%-28s %10s %12s %12s %14s %14s\n' "$(basename "$f")" "$(stat -c %s "$f")" "$cli_ms" \
    "$mi_ms" "$(bytes_read_by "$f" "$cli" --source "$f")" "$(bytes_read_by "$f" mediainfo "$f")"
done
