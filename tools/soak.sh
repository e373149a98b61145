#!/usr/bin/env bash
# Soak: many headless matches with different seeds, half of them with random input, under
# AddressSanitizer and UndefinedBehaviorSanitizer, every traced state checked.
#   tools/soak.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?build folder}
runs=${2:-40}
export NOGGIN_SOAK_RUNS=$runs
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
cd "$build"
# Verbose: the verdict line and any problems are printed whether the soak passes or not.
exec ctest -L soak -V --timeout 5400
