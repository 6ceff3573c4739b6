#!/usr/bin/env bash
# Builds the release preset, runs the core benchmarks once and prints, for each
# function and input, its throughput as a multiple of the memchr pass over the
# same bytes (how many times slower) and its 64 MiB / 1 MiB time ratio (64 is
# linear). Extra arguments go to the benchmark, e.g. --benchmark_filter=parse.
# Needs: cmake, g++, libbenchmark-dev, jq.
#
# new_text is the cost of allocating and first writing a text as long as the
# input, which every function that returns one pays. Where the first touch of a
# page is slow (virtual machines), it dominates at 64 MiB; run
#   GLIBC_TUNABLES=glibc.malloc.hugetlb=1 scripts/bench-report.sh
# to see the functions' own cost with the kernel's huge pages.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build build/release -j2 --target corvalin_core_bench >/dev/null
json=build/release/core-bench.json
build/release/bench/corvalin_core_bench --benchmark_out="$json" --benchmark_out_format=json \
  --benchmark_format=console "$@" >&2

# Goals: parse and the exports within 10x of memchr, re_parse2 within 20x, judged
# at 1 MiB and 64 MiB; at 1 KiB memchr takes some 10 ns, less than one allocation.
jq -r '
  def us: .cpu_time * (if .time_unit == "ms" then 1000 elif .time_unit == "ns" then 0.001
                         elif .time_unit == "s" then 1000000 else 1 end);
  [.benchmarks[] | select(.error_occurred | not)
   | (.run_name // .name | sub("/real_time$"; "") | split("/")) as $p
   | {fn: $p[0], input: $p[1], size: $p[2], us: us, bps: .bytes_per_second}] as $rows
  | ($rows | map(select(.fn == "memchr"))) as $base
  | ($rows | map(select(.fn != "memchr")) | group_by([.fn, .input])) as $groups
  | ["function", "input", "x memchr 1KiB", "1MiB", "64MiB", "ms 64MiB", "t64/t1", "goal"],
    ($groups[] as $g
     | ($g[0].fn) as $fn
     | (if $fn == "re_parse2" then 20 elif ($fn == "parse" or ($fn | startswith("items_as_")))
        then 10 else null end) as $goal
     | [ "1KiB", "1MiB", "64MiB" ] as $sizes
     | [ $sizes[] as $s
         | ($g | map(select(.size == $s))[0]) as $r
         | ($base | map(select(.input == $r.input and .size == $s))[0]) as $b
         | if $r and $b then ($b.bps / $r.bps) else null end ] as $ratios
     | ($g | map(select(.size == "64MiB"))[0].us) as $t64
     | ($g | map(select(.size == "1MiB"))[0].us) as $t1
     | [ $fn, $g[0].input ]
       + ($ratios | map(if . == null then "-" else (. * 10 | round / 10 | tostring) end))
       + [ (if $t64 then ($t64 | round / 1000 | tostring) else "-" end),
           (if $t64 and $t1 then ($t64 / $t1 * 10 | round / 10 | tostring) else "-" end),
           (if $goal == null then "-"
            elif ($ratios[1:] | map(select(. != null and . > $goal)) | length) == 0
            then "ok (<=\($goal)x)" else "MISSED (\($goal)x)" end) ])
  | @tsv' "$json" | column -t -s $'\t'
