#!/usr/bin/env bash
# Clean-build wall and CPU time of a crate that depends on pelmeth-derive, side by side
# with the same crate depending on the dependency-free floor derive
# (bench/rust/floor-derive), at cargo's default job count and with -j1
# (which also makes the build script compile the C++ core serially).
#
# Usage: tools/bench-build.sh [RUNS=5]
# PM_BENCH_OPTS="-O0 -O1 -O2" also times the core at each of these
# optimisation levels (PM_CORE_OPT, read by build.rs); without it, the level
# that build.rs chooses is timed. PM_BENCH_UNITS="1 2 3" times the default-jobs
# build with at most that many C++ units (PM_CORE_UNITS, read by build.rs).
# Needs hyperfine (apt-get install hyperfine). Not part of CI: too slow and
# too noisy for a gate.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${1:-5}
work=$root/target/bench-build
mkdir -p "$work"
command -v hyperfine >/dev/null || { apt-get update -qq && apt-get install -y -qq hyperfine >/dev/null; }

# consumer name dependency-name dependency-path
consumer() {
  mkdir -p "$work/$1/src"
  cat >"$work/$1/Cargo.toml" <<TOML
[package]
name = "$1"
version = "0.0.0"
edition = "2021"
publish = false

[dependencies]
$2 = { path = "$3" }

[workspace]
TOML
  echo "pub use ${2//-/_}::{Pod, Zeroable};" >"$work/$1/src/lib.rs"
}
consumer uses-ours pelmeth-derive "$root"
consumer uses-floor floor-derive "$root/bench/rust/floor-derive"

build() {  # consumer, extra cargo flags
  echo "cargo build --offline -q $2 --manifest-path $work/$1/Cargo.toml --target-dir $work/target-$1"
}
for jobs in "" "-j1"; do
  label=${jobs:-default jobs}
  echo "== clean build, $label ($(nproc) CPUs)"
  cmds=(-n floor "$(build uses-floor "$jobs")")
  if [ -n "${PM_BENCH_OPTS:-}" ]; then
    for opt in $PM_BENCH_OPTS; do
      cmds+=(-n "pelmeth-derive $opt" "PM_CORE_OPT=$opt $(build uses-ours "$jobs")")
    done
  elif [ -n "${PM_BENCH_UNITS:-}" ] && [ -z "$jobs" ]; then
    for units in $PM_BENCH_UNITS; do
      cmds+=(-n "pelmeth-derive, $units units" "PM_CORE_UNITS=$units $(build uses-ours "$jobs")")
    done
  else
    cmds+=(-n pelmeth-derive "$(build uses-ours "$jobs")")
  fi
  hyperfine --runs "$runs" --warmup 1 --style basic --export-json "$work/build${jobs}.json" \
    --prepare "rm -rf $work/target-uses-floor $work/target-uses-ours" "${cmds[@]}" >/dev/null
  # hyperfine's user and system times include every process the build waits
  # for (rustc, the build script, the C++ compiler), which is the CPU that a
  # parallel build takes from the other crates.
  python3 - "$work/build${jobs}.json" "$label" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
def cpu(r):  # hyperfine reports the mean CPU time only
    return r["user"] + r["system"]
floor = results[0]
fw, fc = statistics.median(floor["times"]), cpu(floor)
print(f"| {sys.argv[2]} | wall (median) | ratio | CPU user+sys (mean) | ratio |")
print("|---|---|---|---|---|")
for r in results:
    w, c = statistics.median(r["times"]), cpu(r)
    print(f"| {r['command']} | {w:.2f} s | {w / fw:.1f} | {c:.2f} s | {c / fc:.1f} |")
PY
done
