#!/usr/bin/env python3
"""Writes a crate root of N items deriving Zeroable and Pod, in one of three
forms: with the real derive (ours), with the string-formatting floor derive
(floor), or with the expansion written out by hand (hand: the floor derive's
templates, so all three forms hand the compiler the same code).

Usage: gen_items.py ours|floor|hand [N=2000]"""
import pathlib
import sys

FORM = sys.argv[1]
COUNT = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
if FORM not in ("ours", "floor", "hand"):
    sys.exit(f"unknown form {FORM!r}")

TEMPLATES = pathlib.Path(__file__).resolve().parent / "floor-derive" / "src"
# The derives run in the order of the derive list: Zeroable's output first.
HAND = "\n".join((TEMPLATES / f).read_text().strip()
                 for f in ("zeroable.rs.txt", "pod.rs.txt"))
ITEM = "#[repr(C)]\n#[derive(Clone, Copy{derives})]\npub struct S{i} {{ pub a: u32, pub b: u32 }}\n"

out = ["#![allow(dead_code)]\n"]
if FORM == "ours":
    out.append("use pelmeth::{Pod, Zeroable};\n")
elif FORM == "floor":
    out.append("use floor_derive::{Pod, Zeroable};\n")
for i in range(COUNT):
    derives = "" if FORM == "hand" else ", Zeroable, Pod"
    out.append(ITEM.format(i=i, derives=derives))
    if FORM == "hand":
        out.append(HAND.replace("NAME", f"S{i}") + "\n")
sys.stdout.write("".join(out))
