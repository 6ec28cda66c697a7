#!/usr/bin/env bash
# The whole test suite: installs what a fresh machine lacks, then builds the
# C++ core with warnings as errors and runs its unit tests, once plainly and
# once under AddressSanitizer and UndefinedBehaviorSanitizer, fuzzes the
# syntax layer briefly, runs the tests that go through the Rust compiler, and
# builds the crate once more with clang++.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash tools/install-deps.sh

echo "== C++ sources are clang-formatted"
git ls-files -z 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' |
  xargs -0 clang-format --dry-run --Werror

echo "== C++ core: the sources compile as one unit, as the cargo build script joins them"
mkdir -p build
grep -v '^#' src/sources.txt | sed 's|.*|#include "&"|' >build/unity-check.cpp
c++ -std=c++20 -fsyntax-only -I src -I . build/unity-check.cpp

echo "== C++ core: build (warnings as errors) and unit tests"
# The benchmarks are built (not run) so that they keep compiling.
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPM_WERROR=ON -DPM_BENCH=ON >/dev/null
cmake --build build/ci -j "$jobs"
ctest --test-dir build/ci --output-on-failure -j "$jobs"

echo "== C++ core: unit tests under AddressSanitizer and UBSan"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPM_WERROR=ON -DPM_SANITIZE=ON >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

echo "== Syntax layer and derives: short libFuzzer runs under ASan and UBSan"
bash tools/fuzz.sh "${PM_FUZZ_SECONDS:-60}"

echo "== Through the Rust compiler: pass crates, compile-fail cases, packaging, rustc 1.63"
bash tools/rust-tests.sh

echo "== The crate built with clang++ as well, and its pass crates run"
CXX=clang++-14 cargo test -q -p pelmeth-pass --target-dir target/clang

echo "== all tests passed"
