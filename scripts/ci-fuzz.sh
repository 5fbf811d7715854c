#!/usr/bin/env bash
# A short fuzz run of the save reader: builds the libFuzzer target with clang 14 in its own
# build folder (address and undefined-behaviour sanitizers on everything it links) and runs
# it for about a minute from the checked-in seeds; then the same for fuzz_save_folder, the
# start-up decision over a folder of save files. Any crash, leak, out-of-memory or
# timeout fails the script (libFuzzer exits non-zero and leaves the input in the build
# folder). The seeds in fuzz/corpus/ are only read; new inputs go to a scratch folder. First
# the seeds are checked against the script that writes them (fuzz/corpus/make-seeds.py).
set -euo pipefail
cd "$(dirname "$0")/.."

python3 fuzz/corpus/make-seeds.py --check

build=build-fuzz
seconds=${FUZZ_SECONDS:-60}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DALLEY_FUZZ=ON -DALLEY_TESTS=OFF -DALLEY_BENCHMARKS=OFF -DALLEY_WERROR=ON \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" --target fuzz_save_reader fuzz_save_folder -j "$(nproc 2>/dev/null || echo 2)"

work="$build/fuzz-work/save_reader"
artifacts="$build/fuzz-artifacts/"
rm -rf "$work"
mkdir -p "$work" "$artifacts"

echo "ci-fuzz: running fuzz_save_reader for ${seconds}s"
# -rss_limit_mb and -malloc_limit_mb turn runaway memory into a failure; -timeout catches
# an input that hangs the reader; leaks are reported by LeakSanitizer at every input.
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
  "$build/fuzz_save_reader" "$work" fuzz/corpus/save_reader \
  -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 \
  -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$artifacts"
echo "ci-fuzz: no crash, leak or out-of-memory in ${seconds}s"

work="$build/fuzz-work/save_folder"
rm -rf "$work"
mkdir -p "$work"
echo "ci-fuzz: running fuzz_save_folder for ${seconds}s"
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
  "$build/fuzz_save_folder" "$work" fuzz/corpus/save_folder \
  -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 \
  -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$artifacts"
echo "ci-fuzz: no crash, leak, out-of-memory or lost backup in ${seconds}s"
