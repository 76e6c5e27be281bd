#!/bin/sh
# The Windows zip as a user meets it: made by scripts/windows-package.sh
# from the built programs and unpacked, it holds both programs, the samples,
# and a README and a manual that decode whole as UTF-16 with a byte-order
# mark and CR LF line ends, the Japanese intact. The README's own example,
# taken from its text, runs as written from the unpacked folder under
# Wine's cmd.exe and writes what the Linux engine writes; its batch checks
# see the exit status -1 of a failed run.
#   package_test.sh TABWELD.exe TABWELDGUI.exe LINUX_TABWELD
set -eu
engine=$(realpath "$1")
dialog=$(realpath "$2")
linux=$(realpath "$3")
repo=$(cd "$(dirname "$0")/../.." && pwd)
. "$repo/tests/windows/wine_env.sh"
trap wine_finish EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

"$repo/scripts/windows-package.sh" "$wine_work/package.zip" "$engine" "$dialog" >/dev/null
cd "$wine_work"
unzip -q package.zip
cd TABWELD
for f in TABWELD.exe TABWELDGUI.exe README.txt TABWELD.txt samples/BASE.CSV samples/MAST.CSV; do
    [ -f "$f" ] || fail "$f is not in the zip"
done
cmp -s TABWELD.exe "$engine" || fail "TABWELD.exe is not the built one"
cmp -s TABWELDGUI.exe "$dialog" || fail "TABWELDGUI.exe is not the built one"

# Each text: the byte-order mark, valid UTF-16 throughout, every line ended
# by CR LF, and Japanese text that came through.
for f in README.txt TABWELD.txt; do
    [ "$(head -c 2 "$f" | od -An -tx1 | tr -d ' ')" = "fffe" ] || fail "$f has no UTF-16 byte-order mark"
    iconv -f UTF-16 -t UTF-8 "$f" >"$wine_work/$f.utf8" || fail "$f is not valid UTF-16"
    [ "$(grep -c "$(printf '\r')\$" "$wine_work/$f.utf8")" = "$(wc -l <"$wine_work/$f.utf8")" ] ||
        fail "$f has a line not ended by CR LF"
done
grep -q '結合項目に誤りがあります。' "$wine_work/TABWELD.txt.utf8" || fail "the manual lost its Japanese"
grep -q 'マスタファイル' "$wine_work/README.txt.utf8" || fail "the README lost its Japanese"

# The README's example, as it stands there.
example=$(grep -m1 '^ *TABWELD samples' "$wine_work/README.txt.utf8" | sed 's/^ *//; s/\r$//')
[ -n "$example" ] || fail "the README has no example"
# Its batch checks, each without its command: every one must fire after a
# failed run (the usage text, -1).
conditions=$(grep -oE '^ *if (%ERRORLEVEL% NEQ 0|not errorlevel 0) ' "$wine_work/README.txt.utf8" |
    sed 's/^ *//; s/ $//' | sort -u)
[ "$(printf '%s\n' "$conditions" | wc -l)" -eq 2 ] || fail "the README does not show both batch checks"
{
    printf '@echo off\r\n%s\r\necho example=%%ERRORLEVEL%%\r\nTABWELD\r\n' "$example"
    printf '%s\n' "$conditions" | awk '{printf "%s echo check %d fired\r\n", $0, NR}'
} >run.bat
"$wine" wineboot --init >/dev/null 2>&1
"$wine" cmd /c run.bat >"$wine_work/console" 2>&1 || true
grep -q 'example=0' "$wine_work/console" || fail "the README's example failed: $(cat "$wine_work/console")"
for n in 1 2; do
    grep -q "check $n fired" "$wine_work/console" || fail "batch check $n missed the exit status -1"
done

# The same example on Linux, its Windows paths as Linux ones.
output=$(printf '%s' "$example" | awk '{print $4}')
eval "set -- $(printf '%s' "$example" | sed 's/\\/\//g')"
shift
mkdir linux
(cd linux && ln -s ../samples samples && "$linux" "$@" >/dev/null) || true
cmp -s "$output" "linux/$output" || fail "the example's $output differs from the Linux engine's"
echo "package ok"
