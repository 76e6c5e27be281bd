#!/bin/sh
# Runs every fuzz target for a bounded time and prints what it ran.
#   fuzz/run_all.sh BUILD_DIR [SECONDS_PER_TARGET]
# Each target starts from its seed corpus in fuzz/corpus/<target>/ and keeps
# what it finds in BUILD_DIR/corpus/<target>/ (the seeds are never changed).
# A crash, a sanitizer report or a broken invariant stops with exit status 1
# and names the input that shows it (BUILD_DIR/findings/<target>/).
set -u
build=$1
seconds=${2:-60}
root=$(cd "$(dirname "$0")" && pwd)

# The join keys and output items parsers need short texts; the readers and the run take
# files, which the inputs' expansion sequences can make long.
max_len() {
    case $1 in
        fuzz_join_keys|fuzz_output_items) echo 256 ;;
        *) echo 8192 ;;
    esac
}

status=0
summary=""
for target in fuzz_join_keys fuzz_output_items fuzz_field_list fuzz_record_reader fuzz_join_pass fuzz_run; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    log="$build/logs/$target.log"
    mkdir -p "$corpus" "$findings" "$build/logs"
    echo "== $target: ${seconds} s, max_len $(max_len $target)"
    "$build/$target" -max_total_time="$seconds" -max_len="$(max_len $target)" \
        -print_final_stats=1 -artifact_prefix="$findings/" \
        "$corpus" "$root/corpus/$target" >"$log" 2>&1
    rc=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    size=$(ls "$corpus" | wc -l)
    if [ $rc -eq 0 ]; then
        result="ok"
    else
        result="FAILED (exit $rc): $(ls "$findings" | tr '\n' ' ')"
        status=1
        grep -E "ERROR|runtime error|SUMMARY|deadly" "$log" | head -5
    fi
    line="$target: ${runs:-0} executions in ${seconds} s, corpus $size inputs, $result"
    echo "$line"
    summary="$summary$line
"
done
echo
echo "Fuzzing summary (logs in $build/logs/):"
printf '%s' "$summary"
exit $status
