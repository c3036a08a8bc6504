#!/usr/bin/env bash
# Builds everything with the sanitizers into build-test/ and runs every CTest test.
# Shared subsystem libraries, line tables only (-g1) and compressed (-gz): the sanitizers'
# stack traces keep file and line. -Og: unoptimised, the tests spent their time in calls to
# the standard library's one-line accessors, which -Og inlines for a twentieth more compile
# time; every sanitizer check stays. On a disk with less than 8 GB free, each test program's
# objects are removed once it is linked, so the build needs about a gigabyte less.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
free_kb=$(df -Pk . | awk 'NR==2 {print $4}')
drop=OFF
if [ "${free_kb:-0}" -lt $((8 * 1024 * 1024)) ]; then
  drop=ON
fi
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVRN_SANITIZE=ON -DVRN_BENCH=ON \
  "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -gz -Og" "-DCMAKE_C_FLAGS_DEBUG=-g1 -gz -Og" \
  -DCMAKE_EXE_LINKER_FLAGS=-gz -DCMAKE_SHARED_LINKER_FLAGS=-gz -DVRN_SHARED_LIBS=ON \
  -DVRN_DROP_TEST_OBJECTS=$drop
cmake --build build-test -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-test
ctest --output-on-failure -j "$(nproc)" "$@"
