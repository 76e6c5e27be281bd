#!/bin/sh
# Runs a Windows program that opens windows (the tests in tests/win32) under
# Wine, on an X server and in a Wine prefix of its own, both made for this
# run and removed after it, so that neither a display nor anything set up by
# hand is needed. The X server (Debian's xvfb) picks a free display number
# itself. The prefix is given Japanese fonts (Debian's fonts-ipafont-gothic):
# IPA P Gothic (proportional, as MS UI Gothic is) stands in for
# "MS UI Gothic", the dialog's font, and IPA Gothic (fixed-width, as MS
# Gothic is) for "MS Gothic", the engine output box's.
#   run_gui_under_wine.sh PROGRAM.exe [ARGUMENTS...]
# The program's exit status is the script's. Programs that need the engine
# learn Wine's launcher from TABWELD_TEST_RUNNER.
set -u
program=$1
shift
. "$(dirname "$0")/wine_env.sh"
# No Mono or Gecko: a fresh prefix would offer to download them in a window.
export WINEDLLOVERRIDES="mscoree=;mshtml="
xvfb=""

finish() {
    wine_finish
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
}
trap finish EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb writes the display number it took to the descriptor of -displayfd
# once it accepts connections; read from a FIFO, that waits for exactly
# that moment, and ends at once should the server fail to start.
mkfifo "$wine_work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$wine_work/display" 2>"$wine_work/xvfb.log" &
xvfb=$!
display=""
read -r display <"$wine_work/display"
if [ -z "$display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$wine_work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$display"

# The prefix's first start takes seconds: done once here, before the
# program. Then the fonts: Wine's own replacement table and Windows'
# substitutes both name the IPA fonts for MS UI Gothic and MS Gothic. And
# the windows open on a Wine desktop of their own, in one X window: with no
# window manager on the X server, Wine would wait seconds for one at each
# window closed.
"$wine" wineboot --init >/dev/null 2>&1
cat >"$wine_work/settings.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"MS UI Gothic"="IPAPGothic"
"MS Gothic"="IPAGothic"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS UI Gothic"="IPAPGothic"
"MS Gothic"="IPAGothic"

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1280x1024"
REG
"$wine" regedit /S "$wine_work/settings.reg" >/dev/null 2>&1
# The desktop is chosen when Wine starts: the settings take effect once
# this Wine has ended.
"$wineserver" -w >/dev/null 2>&1

TABWELD_TEST_RUNNER="$wine" "$wine" "$program" "$@"
status=$?
exit $status
