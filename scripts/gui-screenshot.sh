#!/bin/sh
# Renders the README's screenshots of the dialog program: the main dialog
# with the sample files of examples/ loaded, a key pair and output items set
# (IMAGE); and the same grown larger with a base file of 10,000 columns
# (WIDE_IMAGE). Offscreen, so no display is needed; the Japanese font comes
# with the packages of scripts/install-deps.sh.
# Usage: scripts/gui-screenshot.sh [BUILD_DIR] [IMAGE] [WIDE_IMAGE]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
image=${2:-docs/tabweldgui.png}
wide_image=${3:-docs/tabweldgui-wide.png}
cmake --build "$build" --target tabweldgui_screenshot
QT_QPA_PLATFORM=offscreen "$build/tests/gui/qt/tabweldgui_screenshot" \
    examples/BASE.CSV examples/MAST.CSV OUT.CSV "$image"
echo "wrote $image"

wide=$(mktemp -d)
trap 'rm -rf "$wide"' EXIT
i=1
{
    printf 'code,name,qty'
    while [ $i -le 9997 ]; do printf ',c%d' $i; i=$((i + 1)); done
    printf '\r\n'
} > "$wide/WIDE.CSV"
cp examples/MAST.CSV "$wide/"
screenshot=$(cd "$build" && pwd)/tests/gui/qt/tabweldgui_screenshot
target=$(cd "$(dirname "$wide_image")" && pwd)/$(basename "$wide_image")
(cd "$wide" && QT_QPA_PLATFORM=offscreen "$screenshot" WIDE.CSV MAST.CSV OUT.CSV "$target" 900x640)
echo "wrote $wide_image"
