#!/bin/sh
# make bench: the comparison table, then the micro-benchmarks.
set -eu
build=${1:-build}
"$build/bench/tabweld_bench" "$build/engine/TABWELD" ${BENCH_ARGS:-}
"$build/bench/tabweld_micro_bench" --benchmark_min_time=0.2
