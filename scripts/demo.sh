#!/bin/sh
# Runs TABWELD on the sample files in examples/, once as an inner and once as
# a left join, and shows the console text and the output files. The engine
# writes code page 932; iconv converts it for this terminal only.
set -u
engine=${1:-build/engine/TABWELD}
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

show() {
    iconv -f CP932 -t UTF-8 | tr -d '\r'
}

for mode in inner left; do
    option=""
    [ "$mode" = left ] && option="-L"
    echo "== $mode join =="
    echo "\$ TABWELD examples/BASE.CSV examples/MAST.CSV OUT.CSV \"(1)(2)\" \"[B1,B2,M3,M4,B3]\" $option"
    # shellcheck disable=SC2086
    "$engine" examples/BASE.CSV examples/MAST.CSV "$out/OUT_$mode.CSV" "(1)(2)" "[B1,B2,M3,M4,B3]" $option \
        > "$out/console"
    status=$?
    show < "$out/console"
    echo
    echo "(exit status $status)"
    echo "-- OUT.CSV --"
    show < "$out/OUT_$mode.CSV"
    echo
done
