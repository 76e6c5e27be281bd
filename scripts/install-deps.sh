#!/bin/sh
# Installs the Debian packages a build needs, where they are missing. As root
# it runs apt-get itself (after apt-get update); anyone else is told the
# exact command to run.
#   scripts/install-deps.sh [--engine] [EXTRA_PACKAGE...]
# --engine: only what the engine alone and the demo need (a C++ compiler,
# CMake, xxHash, iconv). Without it: everything the tests, the dialog
# program, the benchmarks, the fuzz targets and the Windows programs
# (MinGW-w64; Wine with an X server of its own to test them; zip for their
# package) and the packages for users need. `make bench` names the peer tools it compares with as extra
# packages.
set -eu

ENGINE_PACKAGES="cmake make g++ libxxhash-dev libc-bin"
# The packages for users and their tests: the Debian package's run-time
# dependencies (dpkg-dev's dpkg-shlibdeps), its checks (lintian,
# desktop-file-validate) and the Windows setup program (NSIS).
PACKAGING_PACKAGES="dpkg-dev lintian desktop-file-utils nsis"
ALL_PACKAGES="$ENGINE_PACKAGES libgtest-dev libgmock-dev libbenchmark-dev \
qt6-base-dev qt6-translations-l10n fonts-ipafont-gothic clang-14 libclang-rt-14-dev \
g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 xvfb zip unzip $PACKAGING_PACKAGES"

if [ "${1:-}" = "--engine" ]; then
    shift
    PACKAGES="$ENGINE_PACKAGES $*"
else
    PACKAGES="$ALL_PACKAGES $*"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages:$missing" >&2
    echo "Install them as root with:" >&2
    echo "  apt-get update && apt-get install -y$missing" >&2
    exit 1
fi

echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends $missing
