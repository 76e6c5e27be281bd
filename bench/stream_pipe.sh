#!/bin/bash
# Benchmark (not a test): a base file of many gigabytes streamed into TABWELD
# through a pipe, to show that memory stays flat however long the base is.
#   bench/stream_pipe.sh [TABWELD] [GIB]
# Runs the same join twice, over a 16 MiB and over a GIB GiB base (default 4),
# both read from standard input, the output going to /dev/null, and prints
# for each the bytes streamed, the time, the throughput and the peak resident
# memory of the TABWELD process (VmHWM, sampled while it runs).
set -euo pipefail

engine=${1:-build/engine/TABWELD}
gib=${2:-4}
[ -x "$engine" ] || { echo "no engine at $engine (make build first)" >&2; exit 1; }

work=$(mktemp -d /tmp/tabweld-stream-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Master: 100000 keys. Base chunk: 1 MiB of records whose keys run over twice
# as many keys, so that half of the base records find a master record.
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "K%07d,maker %d,%d\r\n", i, i % 97, i * 7 }' \
    >"$work/master.csv"
awk 'BEGIN { n = 0; while (n < 1048576) { line = sprintf("K%07d,item %09d,%d,some text for the base\r\n", (NR++ * 7919) % 200000, NR, NR % 13); printf "%s", line; n += length(line) } }' \
    >"$work/chunk.csv"
chunk_bytes=$(stat -c %s "$work/chunk.csv")

# Streams `chunks` copies of the chunk into the engine; prints one line.
run() {
    local label=$1 chunks=$2
    local start end peak=0 hwm
    start=$(date +%s.%N)
    for ((i = 0; i < chunks; i++)); do cat "$work/chunk.csv"; done |
        "$engine" /dev/stdin "$work/master.csv" /dev/null "(1)(1)" "[B1,B2,M2,M3]" >"$work/console" &
    local pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
        [ -n "$hwm" ] && [ "$hwm" -gt "$peak" ] && peak=$hwm
        sleep 0.2
    done
    wait "$pid"
    end=$(date +%s.%N)
    local bytes=$((chunks * chunk_bytes))
    awk -v l="$label" -v b="$bytes" -v s="$start" -v e="$end" -v p="$peak" 'BEGIN {
        t = e - s; printf "%-10s base %8.2f GiB  %7.1f s  %7.1f MiB/s  peak memory %7.1f MiB\n",
        l, b / 2^30, t, b / 2^20 / t, p / 1024 }'
    iconv -f CP932 -t UTF-8 "$work/console" | grep -v TABWELD | sed 's/^/           /'
}

echo "TABWELD: $engine"
echo "master: 100000 records; base from a pipe, chunks of $chunk_bytes bytes"
run "small" 16
run "large" $((gib * 1024))
