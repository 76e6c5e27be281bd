#!/bin/sh
# Packs the Windows engine for users: TABWELD.exe, the sample files, the
# README in Japanese and English (docs/windows-readme.txt) and the manual
# page as text, all texts with CR LF line ends, into one zip.
#   scripts/windows-package.sh TABWELD.exe OUTPUT.zip
set -eu
exe=$1
zipfile=$(realpath -m "$2")
cd "$(dirname "$0")/.."
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dir="$stage/TABWELD"
mkdir -p "$dir/samples"
cp "$exe" "$dir/TABWELD.exe"
cp examples/BASE.CSV examples/MAST.CSV "$dir/samples/"
sed 's/$/\r/' docs/windows-readme.txt > "$dir/README.txt"
nroff -man -Tutf8 engine/TABWELD.1 2>/dev/null | col -bx | sed 's/$/\r/' > "$dir/TABWELD.txt"
rm -f "$zipfile"
(cd "$stage" && zip -qr "$zipfile" TABWELD)
echo "$zipfile"
