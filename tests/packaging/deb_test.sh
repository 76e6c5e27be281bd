#!/bin/sh
# The Debian package as `make package` makes it, from the programs built in
# BUILD_DIR: its name, its control fields and run-time dependencies, every
# file it holds with its owner and mode, the stripped programs, the
# compressed manual pages, the desktop entry (desktop-file-validate) and
# lintian's verdict (no errors). Unpacked into a scratch root with dpkg -x,
# the installed TABWELD joins the installed samples into the expected
# output, inner and left, and the installed TABWELDGUI finds every library
# it needs.
#   deb_test.sh BUILD_DIR VERSION
set -eu
build=$(realpath "$1")
version=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tabweld-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# CPack into a directory of this test's own, so that tests running at the
# same time and `make package` do not meet.
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$work/cpack.log")"
deb="$work/out/tabweld_${version}_amd64.deb"
[ -f "$deb" ] || fail "no tabweld_${version}_amd64.deb: $(ls "$work/out")"

# The control fields.
field() {
    dpkg-deb --field "$deb" "$1"
}
while IFS='|' read -r name expected; do
    [ "$(field "$name")" = "$expected" ] || fail "$name is '$(field "$name")', not '$expected'"
done <<EOF
Package|tabweld
Version|$version
Architecture|amd64
Section|utils
Priority|optional
EOF
field Maintainer | grep -q '^TABWELD maintainers <.*@.*>$' || fail "Maintainer: $(field Maintainer)"
field Description | head -1 | grep -qx 'join two CSV files on key columns' ||
    fail "Description: $(field Description)"
[ "$(field Description | wc -l)" -gt 1 ] || fail "the description has no long text"
# Dependencies come from the programs' libraries: the C library for both,
# Qt 6 Widgets for the dialog.
depends=$(field Depends)
for package in libc6 libqt6widgets6 libqt6gui6 libqt6core6; do
    printf '%s\n' "$depends" | tr ',' '\n' | grep -q "^ *$package\( \|$\)" ||
        fail "Depends lacks $package: $depends"
done

# Every file, its owner and its mode: root's, the programs 0755, everything
# else 0644, every directory 0755.
dpkg-deb --contents "$deb" >"$work/contents"
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$work/contents" >&2 ||
    fail "entries not owned by root/root"
awk '{ print $1, $6 }' "$work/contents" | sort >"$work/modes"
sort >"$work/expected_modes" <<'EOF'
drwxr-xr-x ./usr/
drwxr-xr-x ./usr/bin/
-rwxr-xr-x ./usr/bin/TABWELD
-rwxr-xr-x ./usr/bin/TABWELDGUI
drwxr-xr-x ./usr/share/
drwxr-xr-x ./usr/share/applications/
-rw-r--r-- ./usr/share/applications/tabweldgui.desktop
drwxr-xr-x ./usr/share/doc/
drwxr-xr-x ./usr/share/doc/tabweld/
-rw-r--r-- ./usr/share/doc/tabweld/README.md
-rw-r--r-- ./usr/share/doc/tabweld/changelog.gz
-rw-r--r-- ./usr/share/doc/tabweld/copyright
drwxr-xr-x ./usr/share/doc/tabweld/examples/
-rw-r--r-- ./usr/share/doc/tabweld/examples/BASE.CSV
-rw-r--r-- ./usr/share/doc/tabweld/examples/MAST.CSV
drwxr-xr-x ./usr/share/icons/
drwxr-xr-x ./usr/share/icons/hicolor/
drwxr-xr-x ./usr/share/icons/hicolor/32x32/
drwxr-xr-x ./usr/share/icons/hicolor/32x32/apps/
-rw-r--r-- ./usr/share/icons/hicolor/32x32/apps/tabweldgui.png
drwxr-xr-x ./usr/share/man/
drwxr-xr-x ./usr/share/man/man1/
-rw-r--r-- ./usr/share/man/man1/TABWELD.1.gz
-rw-r--r-- ./usr/share/man/man1/TABWELDGUI.1.gz
EOF
diff "$work/expected_modes" "$work/modes" >&2 || fail "the package's files or modes differ (- expected, + packed)"

root="$work/root"
dpkg -x "$deb" "$root"

# Stripped programs: no symbol table left.
for program in TABWELD TABWELDGUI; do
    if readelf -S "$root/usr/bin/$program" | grep -q '\.symtab'; then
        fail "$program is not stripped"
    fi
done
# Every library the dialog needs is found on this system.
if ldd "$root/usr/bin/TABWELDGUI" | grep 'not found' >&2; then
    fail "TABWELDGUI misses libraries"
fi

# The manual pages: gzip -9n (the header: deflate, no name, no time stamp,
# the best compression), holding the sources.
for page in engine/TABWELD.1 gui/qt/TABWELDGUI.1; do
    packed="$root/usr/share/man/man1/$(basename "$page").gz"
    [ "$(od -An -tx1 -N9 "$packed" | tr -d ' ')" = "1f8b08000000000002" ] ||
        fail "$packed is not compressed by gzip -9n"
    zcat "$packed" | cmp -s - "$here/../../$page" || fail "$packed is not $page"
done
zcat "$root/usr/share/doc/tabweld/changelog.gz" | head -1 | grep -q "^tabweld ($version) " ||
    fail "the changelog's latest entry is not version $version"

desktop-file-validate "$root/usr/share/applications/tabweldgui.desktop" >&2 ||
    fail "the desktop entry is not valid"

# The installed engine on the installed samples, from their folder.
samples="$root/usr/share/doc/tabweld/examples"
for join in inner left; do
    option=""
    [ "$join" = left ] && option="-L"
    # shellcheck disable=SC2086
    (cd "$samples" && "$root/usr/bin/TABWELD" BASE.CSV MAST.CSV "$work/$join.csv" "(1)(2)" "[B1,B2,M3,M4,B3]" $option \
        >"$work/console") || fail "the installed TABWELD failed, $join: $(cat "$work/console")"
    cmp -s "$work/$join.csv" "$here/expected/$join.csv" || fail "the $join join of the samples is not the expected one"
done

# lintian: no errors (warnings and notes are shown, not failed on).
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || {
    cat "$work/lintian" >&2
    fail "lintian reports errors"
}
cat "$work/lintian"
echo "deb ok"
