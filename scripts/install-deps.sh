#!/bin/sh
# Installs the Debian packages the build, the tests and the demo need, where
# they are missing. As root it runs apt-get itself (after apt-get update);
# anyone else is told the exact command to run.
#   scripts/install-deps.sh [EXTRA_PACKAGE...]
# `make bench` names the peer tools it compares with as extra packages.
set -eu

PACKAGES="cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
libxxhash-dev qt6-base-dev qt6-translations-l10n fonts-ipafont-gothic libc-bin clang-14 libclang-rt-14-dev $*"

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
