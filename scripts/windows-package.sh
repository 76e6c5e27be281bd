#!/bin/sh
# Packs the Windows programs for users: TABWELD.exe and TABWELDGUI.exe, the
# sample files, the README in Japanese and English (docs/windows-readme.txt)
# and the manual (docs/windows-manual.txt), into one zip with a TABWELD
# folder. The texts go in as UTF-16 with a byte-order mark and CR LF line
# ends: Notepad reads them on any Windows, and so does `type` on a Japanese
# console (which shows a UTF-8 file as code page 932).
#   scripts/windows-package.sh OUTPUT.zip TABWELD.exe TABWELDGUI.exe
set -eu
zipfile=$(realpath -m "$1")
engine=$(realpath "$2")
dialog=$(realpath "$3")
cd "$(dirname "$0")/.."
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dir="$stage/TABWELD"
mkdir -p "$dir/samples"
cp "$engine" "$dir/TABWELD.exe"
cp "$dialog" "$dir/TABWELDGUI.exe"
cp examples/BASE.CSV examples/MAST.CSV "$dir/samples/"

# UTF-8 text in, UTF-16 little endian with its byte-order mark and CR LF out.
windows_text() {
    printf '\377\376' > "$2"
    sed 's/$/\r/' "$1" | iconv -f UTF-8 -t UTF-16LE >> "$2"
}
windows_text docs/windows-readme.txt "$dir/README.txt"
windows_text docs/windows-manual.txt "$dir/TABWELD.txt"

rm -f "$zipfile"
(cd "$stage" && zip -qrX "$zipfile" TABWELD)
echo "$zipfile"
