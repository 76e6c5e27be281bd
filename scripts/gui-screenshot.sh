#!/bin/sh
# Renders the README's screenshot of the dialog program: the main dialog with
# the sample files of examples/ loaded, a key pair and output items set.
# Offscreen, so no display is needed; the Japanese font comes with the
# packages of scripts/install-deps.sh.
# Usage: scripts/gui-screenshot.sh [BUILD_DIR] [IMAGE]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
image=${2:-docs/tabweldgui.png}
cmake --build "$build" --target tabweldgui_screenshot
QT_QPA_PLATFORM=offscreen "$build/tests/gui/tabweldgui_screenshot" \
    examples/BASE.CSV examples/MAST.CSV OUT.CSV "$image"
echo "wrote $image"
