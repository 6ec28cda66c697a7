#!/usr/bin/env python3
"""Writes a crate root of N items deriving Zeroable and Pod, in one of three
forms: with the real derive, with the string-formatting floor derive, or with
the expansion written out by hand."""
import sys

COUNT = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
FORM = sys.argv[1]

ITEM = "#[repr(C)]\n#[derive(Clone, Copy{derives})]\npub struct S{i} {{ pub a: u32, pub b: u32 }}\n"
HAND = ("unsafe impl ::pelmeth::Zeroable for S{i} {{}}\n"
        "unsafe impl ::pelmeth::Pod for S{i} {{}}\n")

out = ["#![allow(dead_code)]\n"]
if FORM == "ours":
    out.append("use pelmeth::{Pod, Zeroable};\n")
elif FORM == "floor":
    out.append("use floor_derive::{Pod, Zeroable};\n")
for i in range(COUNT):
    derives = "" if FORM == "hand" else ", Zeroable, Pod"
    out.append(ITEM.format(i=i, derives=derives))
    if FORM == "hand":
        out.append(HAND.format(i=i))
sys.stdout.write("".join(out))
