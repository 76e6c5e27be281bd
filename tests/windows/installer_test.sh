#!/bin/sh
# The Windows setup program under Wine, silent (/S), in a Wine prefix of its
# own: for all users, for the current user alone, and for the current user
# into a folder named by /D=. Each time: the files land in the mode's folder
# (Program Files, the user's own Programs folder, or the one named), the Start menu shortcuts and the uninstall key (in
# HKLM or HKCU, not the other) are in place with the product's version, the
# installed TABWELD.exe joins the installed samples into the expected
# output; then the uninstaller (/S) removes every file, shortcut, folder and
# the key. A file of the user's own in the program's folder stays, and so
# does the folder that holds it. While TABWELD.exe runs, the uninstaller
# removes nothing and ends with status 2.
#   installer_test.sh SETUP.exe VERSION
set -eu
setup=$(realpath "$1")
version=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_env.sh"
writer=""
finish() {
    [ -z "$writer" ] || kill "$writer" 2>/dev/null || true
    wine_finish
}
trap finish EXIT
# No Mono or Gecko download offered, and no Linux menu entries made from
# the Start menu shortcuts (winemenubuilder): nothing outside the prefix.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
# Silent installs open no window: no X server is needed.
unset DISPLAY

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

case "$(basename "$setup")" in
    "TABWELD-$version-setup.exe") ;;
    *) fail "the setup program is named $(basename "$setup"), not for version $version" ;;
esac

"$wine" wineboot --init >/dev/null 2>&1
# Until every program of the prefix has ended: the uninstaller runs on as a
# copy of itself after the one started has returned.
wine_idle() {
    timeout 600 "$wineserver" -w || fail "Wine did not come to rest"
}
# The value of NAME under the uninstall key of HIVE, empty if none.
uninstall_value() {
    "$wine" reg query "$1\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TABWELD" /v "$2" 2>/dev/null |
        tr -d '\r' | awk -v name="$2" '$1 == name { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }'
}
has_uninstall_key() {
    "$wine" reg query "$1\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TABWELD" >/dev/null 2>&1
}
# A path on drive C: as a path here.
unix_path() {
    printf '%s\n' "$1" | sed 's|^[Cc]:|'"$WINEPREFIX"'/drive_c|; s|\\|/|g'
}

drive_c="$WINEPREFIX/drive_c"
appdata=$(unix_path "$("$wine" cmd /c echo %APPDATA% | tr -d '\r')")
localappdata=$(unix_path "$("$wine" cmd /c echo %LOCALAPPDATA% | tr -d '\r')")
[ -d "$appdata" ] && [ -d "$localappdata" ] || fail "no AppData folders in the prefix"

# mode | a folder given by /D= | hive of its key | the other hive | the folder | the Start menu's Programs
while IFS='|' read -r mode chosen hive other folder programs <&3; do
    label="$mode${chosen:+ into $chosen}"
    if [ -n "$chosen" ]; then
        set -- "/D=$chosen"
    else
        set --
    fi
    "$wine" "$setup" /S "/$mode" "$@" >"$wine_work/setup.log" 2>&1 || fail "$label: setup failed: $(cat "$wine_work/setup.log")"
    wine_idle

    # The uninstall key, where the mode puts it.
    has_uninstall_key "$hive" || fail "$label: no uninstall key in $hive"
    if has_uninstall_key "$other"; then
        fail "$label: an uninstall key in $other"
    fi
    for expected in "DisplayName|TABWELD" "DisplayVersion|$version" "Publisher|TABWELD maintainers" \
                    "NoModify|0x1" "NoRepair|0x1"; do
        name=${expected%%|*}
        [ "$(uninstall_value "$hive" "$name")" = "${expected#*|}" ] ||
            fail "$label: $name is '$(uninstall_value "$hive" "$name")', not '${expected#*|}'"
    done
    location=$(uninstall_value "$hive" InstallLocation)
    [ "$(unix_path "$location")" = "$folder" ] || fail "$label: installed in $location, not $folder"
    uninstall_value "$hive" UninstallString | grep -qF "\"$location\\uninstall.exe\" /$mode" ||
        fail "$label: UninstallString is $(uninstall_value "$hive" UninstallString)"
    uninstall_value "$hive" DisplayIcon | grep -qF "$location\\TABWELDGUI.exe" || fail "$label: no DisplayIcon"
    [ "$(($(uninstall_value "$hive" EstimatedSize)))" -gt 0 ] || fail "$label: no EstimatedSize"

    # Exactly the zip's files and the uninstaller.
    (cd "$folder" && find . -type f | sort) >"$wine_work/files"
    printf '%s\n' ./README.txt ./TABWELD.exe ./TABWELD.txt ./TABWELDGUI.exe ./samples/BASE.CSV \
        ./samples/MAST.CSV ./uninstall.exe | sort >"$wine_work/expected_files"
    diff "$wine_work/expected_files" "$wine_work/files" >&2 || fail "$label: the installed files differ"

    # The shortcuts: the dialog program, and cmd.exe kept open in the folder.
    menu="$programs/TABWELD"
    gui_link="$menu/TABWELDGUI.lnk"
    console_link="$menu/TABWELD コマンド プロンプト.lnk"
    [ -f "$gui_link" ] && [ -f "$console_link" ] || fail "$label: the Start menu shortcuts are missing: $(ls -R "$programs")"
    strings -a -e l "$gui_link" | grep -qiF "$location\\TABWELDGUI.exe" || fail "$label: the TABWELDGUI shortcut points elsewhere"
    strings -a -e l "$console_link" | grep -qi 'cmd\.exe' || fail "$label: the console shortcut does not start cmd.exe"
    strings -a -e l "$console_link" | grep -qiF "/k cd /d \"$location\"" || fail "$label: the console does not open in the folder"

    # The installed engine on the installed samples; its output into the
    # samples folder, where it is the user's own file from then on.
    for join in inner left; do
        option=""
        [ "$join" = left ] && option="-L"
        # shellcheck disable=SC2086
        (cd "$folder/samples" && "$wine" ../TABWELD.exe BASE.CSV MAST.CSV "OUT_$join.CSV" "(1)(2)" "[B1,B2,M3,M4,B3]" $option \
            >"$wine_work/console" 2>&1) || fail "$label: the installed TABWELD.exe failed, $join: $(cat "$wine_work/console")"
        cmp -s "$folder/samples/OUT_$join.CSV" "$here/../packaging/expected/$join.csv" ||
            fail "$label: the $join join of the samples is not the expected one"
    done

    # While the installed TABWELD.exe runs, held reading its base file from
    # a FIFO, the uninstaller removes nothing and ends with status 2. The
    # writer opens the FIFO once the engine has (the open waits for the
    # reader), says so, and gives the base file's text once the gate opens.
    # The uninstaller runs in place (_?=, which takes the rest of the line
    # unquoted: from a batch file, as a folder's blanks need) to be waited
    # for and give its status.
    mkfifo "$wine_work/base.fifo" "$wine_work/gate"
    (cd "$wine_work" && "$wine" "$location\\TABWELD.exe" base.fifo "$location\\samples\\MAST.CSV" held.csv \
        "(1)(2)" "[B1,B2,M3,M4,B3]" >"$wine_work/held.console" 2>&1) &
    engine=$!
    ( exec 4>"$wine_work/base.fifo"; : >"$wine_work/opened"; read -r _ <"$wine_work/gate"
      cat "$here/../../examples/BASE.CSV" >&4 ) &
    writer=$!
    # Until the engine has opened its base file, within a generous bound.
    waited=0
    until [ -e "$wine_work/opened" ]; do
        waited=$((waited + 1))
        [ "$waited" -le 3000 ] || fail "$label: TABWELD.exe did not open its base file: $(cat "$wine_work/held.console")"
        sleep 0.1
    done
    printf '@"%s\\uninstall.exe" /%s /S _?=%s\r\n' "$location" "$mode" "$location" >"$wine_work/in_place.bat"
    status=0
    (cd "$wine_work" && "$wine" cmd /c in_place.bat) >"$wine_work/uninstall.log" 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "$label: the uninstaller ended with status $status while TABWELD.exe ran"
    has_uninstall_key "$hive" || fail "$label: the uninstaller took the key while TABWELD.exe ran"
    [ -f "$gui_link" ] || fail "$label: the uninstaller took the shortcuts while TABWELD.exe ran"
    (cd "$folder" && find . -type f | grep -v '/OUT_' | sort) >"$wine_work/files"
    diff "$wine_work/expected_files" "$wine_work/files" >&2 || fail "$label: the uninstaller took files while TABWELD.exe ran"
    echo go >"$wine_work/gate"
    wait "$writer"
    writer=""
    wait "$engine" || fail "$label: the held TABWELD.exe failed: $(cat "$wine_work/held.console")"
    cmp -s "$wine_work/held.csv" "$here/../packaging/expected/inner.csv" ||
        fail "$label: the held TABWELD.exe did not write the expected join"
    rm "$wine_work/base.fifo" "$wine_work/gate" "$wine_work/opened" "$wine_work/held.csv" "$wine_work/in_place.bat"

    # The uninstaller as Windows starts it unattended: the command of the
    # key's QuietUninstallString, the mode of the installation and /S.
    quiet=$(uninstall_value "$hive" QuietUninstallString)
    [ "$quiet" = "\"$location\\uninstall.exe\" /$mode /S" ] || fail "$label: QuietUninstallString is $quiet"
    "$wine" "$location\uninstall.exe" "/$mode" /S >"$wine_work/uninstall.log" 2>&1 ||
        fail "$label: the uninstaller failed: $(cat "$wine_work/uninstall.log")"
    wine_idle

    # Everything it installed is gone; the user's outputs and their folder stay.
    if has_uninstall_key "$hive"; then
        fail "$label: the uninstall key is left"
    fi
    [ ! -e "$menu" ] || fail "$label: the Start menu folder is left: $(ls "$menu")"
    (cd "$folder" && find . | sort) >"$wine_work/left"
    printf '%s\n' . ./samples ./samples/OUT_inner.CSV ./samples/OUT_left.CSV >"$wine_work/expected_left"
    diff "$wine_work/expected_left" "$wine_work/left" >&2 || fail "$label: the uninstaller left or took the wrong files"
    rm -r "$folder"
done 3<<EOF
AllUsers||HKLM|HKCU|$drive_c/Program Files/TABWELD|$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs
CurrentUser||HKCU|HKLM|$localappdata/Programs/TABWELD|$appdata/Microsoft/Windows/Start Menu/Programs
CurrentUser|C:\Tools\TABWELD|HKCU|HKLM|$drive_c/Tools/TABWELD|$appdata/Microsoft/Windows/Start Menu/Programs
EOF
echo "installer ok"
