#!/usr/bin/env bash
# Fuzzes the lexer and the syntax-tree parser with libFuzzer under ASan and
# UBSan for a while: tools/fuzz.sh [seconds, default 60]. Starts from a copy of
# the seed corpus in tests/fuzz/corpus, so the seeds stay as committed; crash
# inputs land in build/fuzz/artifacts. Exits non-zero when the fuzzer finds a
# crash, a leak, a timeout or a broken invariant.
# PM_FUZZ_PARSE=OFF fuzzes the lexer alone.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz

if ! ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libclang-rt-14-dev >/dev/null
  else
    echo "libclang-rt-14-dev is missing (install it, or run as root)" >&2
    exit 1
  fi
fi

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DPM_FUZZ=ON -DPM_TESTS=OFF -DPM_FUZZ_PARSE="${PM_FUZZ_PARSE:-ON}" >/dev/null
cmake --build "$build" --target fuzz_syntax

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp tests/fuzz/corpus/* "$work"/
mkdir -p "$build/artifacts"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/tests/fuzz/fuzz_syntax" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$work"
