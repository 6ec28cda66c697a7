#!/usr/bin/env bash
# The tests that go through the Rust compiler: the compile-pass crates
# (tests/pass, run with cargo test), the lint crate (tests/lint, built and
# checked by clippy with every default lint denied), the compile-fail cases
# (tools/ui.py), clippy, the build script's error for an unusable C++
# compiler and its limit of compilers at once, the package's file list and a build from the packaged files, and
# the oldest supported compiler (Debian's rustc 1.63) in debug and release.
set -euo pipefail
cd "$(dirname "$0")/.."
pass=(-p pelmeth-pass -p pelmeth-pass-renamed -p pelmeth-lint)

echo "-- pass crates (stable, debug)"
cargo test -q "${pass[@]}" --features pelmeth-lint/expect

echo "-- lint crate: build, and clippy with every default lint denied"
cargo build -q -p pelmeth-lint --features expect
cargo clippy -q -p pelmeth-lint --all-targets --features expect -- -D clippy::all -D warnings

echo "-- compile-fail cases"
python3 tools/ui.py

echo "-- clippy"
cargo clippy -q --workspace --all-targets -- -D warnings

echo "-- example"
bash tools/example.sh >/dev/null

echo "-- build script: one clear error for a missing or pre-C++20 compiler"
# expect_build_error <what the error must say> <env assignments...>
expect_build_error() {
  local want=$1 out
  shift
  if out=$(env "$@" cargo build -q -p pelmeth-derive --target-dir target/compiler-errors 2>&1); then
    echo "the build succeeded with $*" >&2
    exit 1
  fi
  grep -qF -- "$want" <<<"$out" || { echo "with $*, the build did not say: $want" >&2; echo "$out" >&2; exit 1; }
}
needs="pelmeth-derive needs a C++20 compiler (g++ 12 or clang++ 14 are known to work; set CXX to choose one): "
expect_build_error "${needs}cannot run the C++ compiler pm-no-such-compiler: " CXX=pm-no-such-compiler
expect_build_error "${needs}\`c++\` (" CXXFLAGS=-std=c++17
expect_build_error ") does not compile C++20" CXXFLAGS=-std=c++17

echo "-- build script: no more C++ compilers at once than cargo's jobs"
# The wrapper logs a '+' when a compiler starts and a '-' when it ends; the
# running count never exceeds the jobs.
probe_dir=$(mktemp -d)
cat >"$probe_dir/cxx" <<'SH'
#!/bin/sh
echo + >>"$PM_PROBE_LOG"
c++ "$@"
status=$?
echo - >>"$PM_PROBE_LOG"
exit $status
SH
chmod +x "$probe_dir/cxx"
for jobs in 1 2; do
  : >"$probe_dir/log"
  rm -rf "target/jobs-$jobs"
  PM_PROBE_LOG="$probe_dir/log" CXX="$probe_dir/cxx" \
    cargo build -q -j "$jobs" -p pelmeth-derive --target-dir "target/jobs-$jobs"
  python3 - "$probe_dir/log" "$jobs" <<'PY'
import sys
running = peak = starts = 0
for line in open(sys.argv[1]):
    running += 1 if line.strip() == "+" else -1
    starts += line.strip() == "+"
    peak = max(peak, running)
if starts < 2:
    sys.exit(f"only {starts} C++ compiler runs logged with -j {sys.argv[2]}")
if peak > int(sys.argv[2]):
    sys.exit(f"{peak} C++ compilers at once with -j {sys.argv[2]}")
PY
done
rm -rf "$probe_dir"

echo "-- package: file list, and a build from the packaged files alone"
list=$(cargo package --list --allow-dirty 2>/dev/null)
missing=0
while read -r f; do
  grep -qxF "$f" <<<"$list" || { echo "not packaged: $f" >&2; missing=1; }
done < <(grep -v '^#' src/sources.txt; find src -name '*.h' -o -name '*.inc' | sort;
         echo build.rs; echo src/sources.txt; echo src/flags.txt; ls bridge/*.rs)
[ "$missing" = 0 ]
cargo package -q --allow-dirty 2>&1 | grep -v '^warning: manifest has no\|^ *|$\|^ *= note: see' || true

echo "-- rustc 1.63 (Debian), debug and release"
if [ ! -x /usr/bin/rustc ] || [ ! -x /usr/bin/cargo ]; then
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq rustc cargo >/dev/null
  else
    echo "Debian's rustc and cargo are missing (apt-get install rustc cargo)" >&2
    exit 1
  fi
fi
old=(env RUSTC=/usr/bin/rustc RUSTDOC=/usr/bin/rustdoc /usr/bin/cargo)
"${old[@]}" test -q "${pass[@]}" --target-dir target/rustc-1.63
"${old[@]}" test -q "${pass[@]}" --target-dir target/rustc-1.63 --release
"${old[@]}" build -q -p vertex --target-dir target/rustc-1.63
echo "-- rust tests passed"
