#!/usr/bin/env bash
# Instruction counts (callgrind) of rustc checking a crate of N items that
# derive Zeroable and Pod: with this derive, with a dependency-free derive
# that formats its output as a string (the floor), and written out by hand.
# Usage: tools/bench-expansion.sh [N=2000]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
n=${1:-2000}
work=$root/target/bench-expansion
mkdir -p "$work"
command -v valgrind >/dev/null || { apt-get update -qq && apt-get install -y -qq valgrind >/dev/null; }

artifact() {  # manifest, crate name -> path of the built library
  cargo build --release --quiet --manifest-path "$1" --target-dir "$work/target" \
    --message-format=json 2>/dev/null |
    python3 -c "import json,sys
for l in sys.stdin:
    m=json.loads(l)
    if m.get('reason')=='compiler-artifact' and m['target']['name']=='$2':
        print([f for f in m['filenames'] if f.endswith(('.rlib','.so'))][0])"
}
pelmeth=$(artifact tests/pelmeth/Cargo.toml pelmeth)
floor=$(artifact bench/rust/floor-derive/Cargo.toml floor_derive)
rustc_bin="$(rustc --print sysroot)/bin/rustc"

count() {  # form -> total instructions
  python3 bench/rust/gen_items.py "$1" "$n" >"$work/$1.rs"
  valgrind --tool=callgrind --callgrind-out-file="$work/$1.callgrind" \
    "$rustc_bin" --edition 2021 --crate-type lib --crate-name "bench_$1" --emit=metadata \
    -o "$work/$1.rmeta" --extern pelmeth="$pelmeth" --extern floor_derive="$floor" \
    -L "dependency=$work/target/release/deps" "$work/$1.rs" 2>"$work/$1.log"
  grep -E '^(summary|totals):' "$work/$1.callgrind" | head -1 | awk '{print $2}'
}
hand=$(count hand)
floor_ir=$(count floor)
ours=$(count ours)
derives=$((2 * n))
python3 - "$hand" "$floor_ir" "$ours" "$derives" <<'PY'
import sys
hand, floor, ours, d = map(int, sys.argv[1:])
print(f"instructions: hand-written {hand:,}  floor derive {floor:,}  this derive {ours:,}")
print(f"per derive over hand-written: floor {(floor-hand)/d:,.0f}  this derive {(ours-hand)/d:,.0f}")
print(f"per derive over the floor: {(ours-floor)/d:,.0f}")
PY
