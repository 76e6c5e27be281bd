#!/bin/sh
# make bench: the comparison table, then the micro-benchmarks.
set -eu
build=${1:-build}
windows=${2:-build-windows/engine/TABWELD.exe}
# The Windows engine is timed under Wine beside the Linux one when built.
windowsArgs=""
[ -f "$windows" ] && windowsArgs="--windows $windows"
# shellcheck disable=SC2086
"$build/bench/tabweld_bench" "$build/engine/TABWELD" $windowsArgs ${BENCH_ARGS:-}
"$build/bench/tabweld_micro_bench" --benchmark_min_time=0.2
