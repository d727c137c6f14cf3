#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang++ (AddressSanitizer and
# UndefinedBehaviorSanitizer on, the libraries instrumented for coverage) and runs
# each for a bounded time, starting from its checked-in seed corpus. Fails when a
# target crashes, hangs, leaks or breaks one of its properties; the input that did
# it is left in <build>/artifacts/.
#
#   tests/fuzz/run-fuzzers.sh [seconds-per-target]      (default 30)
#   GRIDMERE_FUZZ_BUILD_DIR=build/somewhere tests/fuzz/run-fuzzers.sh
set -eu

seconds="${1:-30}"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
build_dir="${GRIDMERE_FUZZ_BUILD_DIR:-$source_dir/build/fuzz}"
targets="latlong_fields_fuzzer grid_ref_fuzzer batch_line_fuzzer entry_text_fuzzer csv_batch_fuzzer"

sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$sanitizers -fno-omit-frame-pointer" \
  -DGRIDMERE_BUILD_GUI=OFF \
  -DGRIDMERE_WARNINGS_AS_ERRORS=ON \
  -DGRIDMERE_BUILD_FUZZERS=ON
cmake --build "$build_dir" --target gridmere_fuzzers

mkdir -p "$build_dir/artifacts"
status=0
for target in $targets; do
  # New inputs go to a working corpus in the build tree; the seeds stay as checked in.
  corpus="$build_dir/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target: ${seconds}s"
  if ! ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
       UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
       "$build_dir/tests/fuzz/$target" \
         -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
         -print_final_stats=1 -artifact_prefix="$build_dir/artifacts/$target-" \
         "$corpus" "$source_dir/tests/fuzz/${target%_fuzzer}_corpus"; then
    echo "== $target FAILED: see $build_dir/artifacts/"
    status=1
  fi
done
exit $status
