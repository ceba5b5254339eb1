#!/bin/sh
# Commands begun in one workbook and ended after another became active, for many
# seeds, by hand (CI runs three). Prints each seed's command, way of switching and
# outcome; a broken one names what changed where.
#   tools/workbook_binding.sh [FIRST-LAST]    (default 1-60)
# Needs a build of orlith_e2e_tests in $BUILD (default build), xvfb-run, xdotool,
# gdbus and dbus-daemon.
set -eu
seeds=${1:-1-60}
build=${BUILD:-build}
ORLITH_BINDING_SEEDS=$seeds \
    xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp -noreset" \
    "$build/apps/orlith/orlith_e2e_tests" --gtest_filter='WorkbookBinding.RandomCommands*'
