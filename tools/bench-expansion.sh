#!/usr/bin/env bash
# Instruction counts (callgrind) of rustc checking a crate of N items that
# derive Zeroable and Pod, in three forms: with this derive, with a
# dependency-free derive that formats its output as a string and parses it
# (the floor: bench/rust/floor-derive), and with the same output written out
# by hand. All three must hand the compiler the same code, so the script first
# writes the floor derive's templates from the core's own output for the item
# and then checks, with nightly's -Zunpretty=expanded, that the three forms
# expand to identical crates; it stops when they do not.
#
# Usage: tools/bench-expansion.sh [N=2000]
# PM_CORE_OPT (e.g. -O2) overrides the core's optimisation level (build.rs).
# Needs valgrind and a nightly toolchain (rustup toolchain install nightly).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
n=${1:-2000}
work=$root/target/bench-expansion
mkdir -p "$work"
command -v valgrind >/dev/null || { apt-get update -qq && apt-get install -y -qq valgrind >/dev/null; }
rustup run nightly rustc --version >/dev/null 2>&1 ||
  { echo "bench-expansion: needs the nightly toolchain (for -Zunpretty=expanded)" >&2; exit 1; }

# The crates are built as a user's debug build builds them.
# cargo_json toolchain target-dir manifest -> cargo's JSON messages
cargo_json() {
  cargo "+$1" build --quiet --manifest-path "$3" --target-dir "$2" --message-format=json
}
# artifact crate-name < messages -> path of the built library
artifact() {
  python3 -c "import json,sys
for l in sys.stdin:
    m=json.loads(l)
    if m.get('reason')=='compiler-artifact' and m['target']['name']=='$1':
        print([f for f in m['filenames'] if f.endswith(('.rlib','.so'))][0])"
}
# out_dir package-name < messages -> OUT_DIR of the package's build script
out_dir() {
  python3 -c "import json,sys
for l in sys.stdin:
    m=json.loads(l)
    if m.get('reason')=='build-script-executed' and m['package_id'].find('$1')>=0:
        print(m['out_dir'])"
}
floor_manifest=bench/rust/floor-derive/Cargo.toml
templates=bench/rust/floor-derive/src

# 1. The templates, from the core that the derive links.
cargo_json stable "$work/target" tests/pelmeth/Cargo.toml >"$work/pelmeth.json"
pelmeth=$(artifact pelmeth <"$work/pelmeth.json")
core_dir=$(out_dir pelmeth-derive <"$work/pelmeth.json")
c++ -std=c++20 -O1 -I src bench/rust/capture/capture.cpp "$core_dir/libpm_core.a" -o "$work/capture"
item='#[repr(C)] pub struct NAME { pub a: u32, pub b: u32 }'
for d in Zeroable Pod; do
  f=$templates/$(tr '[:upper:]' '[:lower:]' <<<"$d").rs.txt
  "$work/capture" "$d" "$item" >"$f.new"
  if cmp -s "$f" "$f.new"; then rm "$f.new"; else mv "$f.new" "$f"; echo "updated $f"; fi
done
floor=$(cargo_json stable "$work/target" "$floor_manifest" | artifact floor_derive)

# 2. The three forms expand to the same crate.
nightly=$work/nightly
np=$(cargo_json nightly "$nightly" tests/pelmeth/Cargo.toml | artifact pelmeth)
nf=$(cargo_json nightly "$nightly" "$floor_manifest" | artifact floor_derive)
for form in ours floor hand; do
  python3 bench/rust/gen_items.py "$form" 3 >"$work/check-$form.rs"
  rustup run nightly rustc -Zunpretty=expanded --edition 2021 --crate-type lib \
    --extern pelmeth="$np" --extern floor_derive="$nf" -L "dependency=$nightly/debug/deps" \
    "$work/check-$form.rs" | grep -v '^use \(pelmeth\|floor_derive\)::{Pod, Zeroable};$' \
    >"$work/check-$form.expanded"
done
for form in floor hand; do
  if ! diff -u "$work/check-ours.expanded" "$work/check-$form.expanded" >"$work/check-$form.diff"; then
    echo "bench-expansion: the $form form expands differently from this derive:" >&2
    head -40 "$work/check-$form.diff" >&2
    exit 1
  fi
done

# 3. Instruction counts of the real compiler binary (not the rustup proxy).
rustc_bin="$(rustc --print sysroot)/bin/rustc"
count() {  # form -> total instructions
  python3 bench/rust/gen_items.py "$1" "$n" >"$work/$1.rs"
  valgrind --tool=callgrind --callgrind-out-file="$work/$1.callgrind" \
    "$rustc_bin" --edition 2021 --crate-type lib --crate-name "bench_$1" --emit=metadata \
    -o "$work/$1.rmeta" --extern pelmeth="$pelmeth" --extern floor_derive="$floor" \
    -L "dependency=$work/target/debug/deps" "$work/$1.rs" 2>"$work/$1.log" ||
    { cat "$work/$1.log" >&2; exit 1; }
  grep -E '^(summary|totals):' "$work/$1.callgrind" | head -1 | awk '{print $2}'
}
hand=$(count hand)
floor_ir=$(count floor)
ours=$(count ours)
python3 - "$hand" "$floor_ir" "$ours" "$((2 * n))" <<'PY'
import sys
hand, floor, ours, d = map(int, sys.argv[1:])
print(f"instructions: hand-written {hand:,}  floor derive {floor:,}  this derive {ours:,}")
print(f"per derive over hand-written: floor {(floor-hand)/d:,.0f}  this derive {(ours-hand)/d:,.0f}")
print(f"per derive over the floor: {(ours-floor)/d:,.0f}")
PY
echo "profiles: $work/{hand,floor,ours}.callgrind (callgrind_annotate --inclusive=yes)"
