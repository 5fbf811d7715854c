#!/usr/bin/env bash
# CI: the whole test suite under the address and undefined-behaviour sanitizers, in its own
# build folder (build-sanitize; ALLEY_SANITIZER_BUILD_DIR names another), built once
# without the benchmarks and with warnings as errors, run in parallel through CTest. Any
# memory error, leak or undefined behaviour fails the test it happens in.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ALLEY_SANITIZER_BUILD_DIR:-build-sanitize}
jobs=$(nproc 2>/dev/null || echo 2)
# -O1 with line tables only: the sanitizers' stacks still read well, the tree builds in about
# 60% of the time -O2 -g takes, and assertions stay on (no NDEBUG) as a further check.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" \
  -DALLEY_SANITIZE=ON -DALLEY_BENCHMARKS=OFF -DALLEY_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"

# Window suites turn the leak check off for themselves (see CMakeLists.txt).
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=2
echo "ci-sanitize: running the suite under the address and undefined-behaviour sanitizers"
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$build" --output-on-failure -j "$jobs"
else
  ctest --test-dir "$build" --output-on-failure -j "$jobs"
fi
echo "ci-sanitize: ok"
