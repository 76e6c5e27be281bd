#!/bin/sh
# Runs an engine test program against the Windows engine TABWELD.exe under
# Wine, in a Wine prefix of its own made for this run and removed after it,
# quietly, so that a fresh machine needs nothing set up by hand.
#   run_under_wine.sh ENGINE_EXE TEST_PROGRAM [TEST_ARGUMENTS...]
# The test program learns the engine and its runner from TABWELD_TEST_ENGINE
# and TABWELD_TEST_RUNNER.
set -u
engine=$1
shift
. "$(dirname "$0")/wine_env.sh"
# The prefix's first start takes seconds: done once here, before the tests.
"$wine" wineboot --init >/dev/null 2>&1
TABWELD_TEST_ENGINE="$engine" TABWELD_TEST_RUNNER="$wine" "$@"
status=$?
wine_finish
exit $status
