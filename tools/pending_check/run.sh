#!/usr/bin/env bash
# Runs the differential check of commands during sliced recalculation for many
# seeds; a failure prints its seed, the steps that led to it and the difference.
# Usage: tools/pending_check/run.sh [first seed] [count] [build folder]
set -euo pipefail
first=${1:-1}
count=${2:-200}
build=${3:-build}
ORLITH_PENDING_SEEDS="$first:$count" exec "$build/libs/engine/orlith_engine_tests" \
    --gtest_filter='PendingDifferential.*'
