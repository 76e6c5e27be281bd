# Sourced by the scripts that run tests under Wine: Wine's launcher and
# server ($wine, $wineserver; the variables WINE and WINESERVER override
# them) and, quiet, a Wine prefix of its own in a fresh temporary directory
# ($wine_work). wine_finish ends this prefix's Wine and removes the
# directory.
wine=${WINE:-/usr/lib/wine/wine64}
wineserver=${WINESERVER:-/usr/lib/wine/wineserver}
wine_work=$(mktemp -d "${TMPDIR:-/tmp}/tabweld-wine-XXXXXX")
export WINEPREFIX="$wine_work/prefix" WINEDEBUG=-all

wine_finish() {
    "$wineserver" -k >/dev/null 2>&1
    "$wineserver" -w >/dev/null 2>&1
    rm -rf "$wine_work"
}
