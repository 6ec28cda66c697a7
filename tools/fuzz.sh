#!/usr/bin/env bash
# Fuzzes with libFuzzer under ASan and UBSan: tools/fuzz.sh [seconds, default
# 60] [target...]. The targets are `syntax` (the lexer and the syntax-tree
# parser) and `derive` (the nine derives on whatever lexes); both by default,
# side by side, each for the given time, so the run takes that long however
# many targets there are. Each starts from a copy of its seed corpus
# (tests/fuzz/corpus, and for `derive` tests/fuzz/corpus_derive as well), so
# the seeds stay as committed; crash inputs land in build/fuzz/artifacts.
# Exits non-zero when a fuzzer finds a crash, a leak, a timeout or a broken
# invariant. PM_FUZZ_PARSE=OFF has the syntax target lex alone.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(syntax derive)
build=build/fuzz

# The seed directories of a target.
seeds() {
  case $1 in
    syntax) echo tests/fuzz/corpus ;;
    derive) echo tests/fuzz/corpus_derive tests/fuzz/corpus ;;
    *) return 1 ;;
  esac
}
for t in "${targets[@]}"; do
  if ! seeds "$t" >/dev/null; then
    echo "unknown fuzz target: $t (syntax or derive)" >&2
    exit 2
  fi
done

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
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"
pids=()
for t in "${targets[@]}"; do
  mkdir "$work/$t"
  for dir in $(seeds "$t"); do
    for f in "$dir"/*; do cp "$f" "$work/$t/$(basename "$dir")-$(basename "$f")"; done
  done
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -dict=tests/fuzz/rust.dict -artifact_prefix="$build/artifacts/$t-" \
    -print_final_stats=1 "$work/$t" >"$work/$t.log" 2>&1 &
  pids+=($!)
done

# The whole log of a target that failed; the summary of one that passed.
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  echo "== fuzz_$t"
  if wait "${pids[$i]}"; then
    grep -E '^(Done|stat::)' "$work/$t.log" || tail -n 5 "$work/$t.log"
  else
    cat "$work/$t.log"
    echo "fuzz_$t failed; its input is in $build/artifacts" >&2
    status=1
  fi
done
exit $status
