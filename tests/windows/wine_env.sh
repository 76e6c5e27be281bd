# Sourced by the scripts that run tests under Wine: Wine's launcher and
# server ($wine, $wineserver; the variables WINE and WINESERVER override
# them) and, quiet, a Wine prefix of its own in a fresh temporary directory
# ($wine_work). wine_finish ends this prefix's Wine and removes the
# directory.
wine=${WINE:-/usr/lib/wine/wine64}
wineserver=${WINESERVER:-/usr/lib/wine/wineserver}
wine_work=$(mktemp -d "${TMPDIR:-/tmp}/tabweld-wine-XXXXXX")
export WINEPREFIX="$wine_work/prefix" WINEDEBUG=-all

# Also from an exit trap under set -e: a Wine that never started is fine.
wine_finish() {
    "$wineserver" -k >/dev/null 2>&1 || true
    "$wineserver" -w >/dev/null 2>&1 || true
    rm -rf "$wine_work"
}
