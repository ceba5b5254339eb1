#!/bin/sh
# Random real X input over the grades sample for many seeds, by hand (CI runs four
# short ones, and the plain moves of the seeds that once found faults). Prints each
# seed's outcome, and for a broken invariant the seed and the events that led to it,
# ready to become a test.
#   tools/random_input.sh [SEEDS] [EVENTS]    (SEEDS as 1-200 or 5,9,20-30; default 1-200 and 500)
# PLAIN=1 gives only the moves the test had before drags, key tips, boxes and filters
# joined, so that an old seed replays as it ran then.
# Needs a build of orlith_e2e_tests in $BUILD (default build), xvfb-run and xdotool.
set -eu
seeds=${1:-1-200}
events=${2:-500}
build=${BUILD:-build}
ORLITH_RANDOM_SEEDS=$seeds ORLITH_RANDOM_EVENTS=$events ORLITH_RANDOM_PLAIN=${PLAIN:-0} \
    xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp -noreset" \
    "$build/apps/orlith/orlith_e2e_tests" --gtest_filter='OrlithRandomInput.InvariantsHoldAfterEveryEvent'
