#!/bin/sh
# Makes the Windows setup program with NSIS (Debian's nsis, whose makensis
# builds Windows installers on Linux) from packaging/windows/installer.nsi.
# It installs the files of the Windows zip, made here by
# scripts/windows-package.sh, so that both hold the same programs and texts.
#   scripts/windows-installer.sh OUTPUT.exe VERSION TABWELD.exe TABWELDGUI.exe
set -eu
output=$(realpath -m "$1")
version=$2
engine=$(realpath "$3")
dialog=$(realpath "$4")
repo=$(cd "$(dirname "$0")/.." && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

"$repo/scripts/windows-package.sh" "$stage/TABWELD.zip" "$engine" "$dialog" >/dev/null
(cd "$stage" && unzip -q TABWELD.zip)
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage/TABWELD" \
    -DOUTFILE="$output" "$repo/packaging/windows/installer.nsi"
echo "$output"
