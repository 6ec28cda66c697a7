//! `CheckedBitPattern`: companion `Bits` types and validity checks, read back
//! from bytes the way a parser of untrusted input would.

#![deny(warnings)]

use core::fmt::Debug;
use core::mem::{align_of, size_of};

use pelmeth::{checked_from_bytes, zeroed, CheckedBitPattern};

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(C)]
struct Sample {
    a: u8,
    b: bool,
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(C)]
struct Pair(u16, char);

#[derive(Clone, Copy, CheckedBitPattern)]
#[repr(C, packed)]
struct Packed {
    a: u8,
    b: u32,
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(u8)]
enum Gappy {
    A = 2,
    B,
    C = 1,
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(u8)]
enum Listed {
    A = 5,
    B = 1,
    C = 3,
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(i8)]
enum Negative {
    A = -1,
    B,
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(i8)]
enum Sparse {
    Neg = -5,
    Ten = 10,
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(C)]
enum Plain {
    A,
    B,
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(C)]
enum CTagged {
    A = 3,
    B = 7,
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(u8)]
enum Packet {
    Empty,
    Byte(u8),
    Point { x: u16, y: u16 },
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(C)]
enum Flag {
    On(bool),
    Off,
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(C, u16)]
enum Wide {
    Ch(char),
    Num(u32),
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(transparent)]
enum Only {
    Letter(char),
}

#[cfg(explicit_discriminants)]
#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(i8, align(4))]
enum Aligned {
    A(bool) = -2,
    B,
    C = 7,
    D,
}

/// The bytes of a value of `T`'s size: `prefix` first, zeros after it.
fn padded<T>(prefix: &[u8]) -> Vec<u8> {
    let mut bytes = vec![0u8; size_of::<T>()];
    bytes[..prefix.len()].copy_from_slice(prefix);
    bytes
}

/// Each row: the bytes, and the value they must decode to (None: rejected).
fn check<T: CheckedBitPattern + PartialEq + Debug>(rows: &[(Vec<u8>, Option<T>)]) {
    assert_eq!(size_of::<T>(), size_of::<T::Bits>());
    assert_eq!(align_of::<T>(), align_of::<T::Bits>());
    for (bytes, want) in rows {
        assert_eq!(&checked_from_bytes::<T>(bytes), want, "bytes {:?}", bytes);
    }
}

#[test]
fn structs_check_every_field() {
    check::<Sample>(&[
        (vec![7, 1], Some(Sample { a: 7, b: true })),
        (vec![0, 0], Some(Sample { a: 0, b: false })),
        (vec![0, 2], None),
    ]);
    let ch = |c: u32| c.to_ne_bytes();
    let pair = |c: u32| [&5u16.to_ne_bytes()[..], &[0, 0], &ch(c)].concat();
    check::<Pair>(&[
        (pair('x' as u32), Some(Pair(5, 'x'))),
        (pair(0xD800), None),
        (pair(0x11_0000), None),
    ]);

    // Packed: no padding, and the check reads the unaligned field by value.
    assert_eq!(size_of::<<Packed as CheckedBitPattern>::Bits>(), 5);
    let bytes = [&[9][..], &0x0102_0304u32.to_ne_bytes()].concat();
    let p = checked_from_bytes::<Packed>(&bytes).unwrap();
    assert_eq!((p.a, { p.b }), (9, 0x0102_0304));
}

#[test]
fn fieldless_enums_accept_exactly_their_discriminants() {
    check::<Gappy>(&[
        (vec![0], None),
        (vec![1], Some(Gappy::C)),
        (vec![2], Some(Gappy::A)),
        (vec![3], Some(Gappy::B)),
        (vec![4], None),
    ]);
    check::<Listed>(&[
        (vec![1], Some(Listed::B)),
        (vec![2], None),
        (vec![3], Some(Listed::C)),
        (vec![4], None),
        (vec![5], Some(Listed::A)),
    ]);
    let i = |v: i8| vec![v as u8];
    check::<Negative>(&[
        (i(-2), None),
        (i(-1), Some(Negative::A)),
        (i(0), Some(Negative::B)),
        (i(1), None),
    ]);
    check::<Sparse>(&[
        (i(-5), Some(Sparse::Neg)),
        (i(10), Some(Sparse::Ten)),
        (i(0), None),
    ]);
    // `repr(C)`: the tag is as wide as the compiler makes the enum.
    let tag = |v: u32| v.to_ne_bytes()[..size_of::<Plain>()].to_vec();
    check::<Plain>(&[
        (tag(0), Some(Plain::A)),
        (tag(1), Some(Plain::B)),
        (tag(2), None),
    ]);
    check::<CTagged>(&[
        (tag(3), Some(CTagged::A)),
        (tag(7), Some(CTagged::B)),
        (tag(5), None),
    ]);
}

#[test]
fn enums_with_fields_check_tag_and_payload() {
    let point = [&[2u8, 0][..], &3u16.to_ne_bytes(), &4u16.to_ne_bytes()].concat();
    check::<Packet>(&[
        (padded::<Packet>(&[0]), Some(Packet::Empty)),
        (padded::<Packet>(&[1, 42]), Some(Packet::Byte(42))),
        (padded::<Packet>(&point), Some(Packet::Point { x: 3, y: 4 })),
        (padded::<Packet>(&[3]), None),
    ]);

    // `repr(C)`: a tag as wide as a fieldless `repr(C)` enum, then the payload.
    let width = size_of::<Plain>();
    let tag = |v: u32, payload: u8| {
        let mut b = padded::<Flag>(&v.to_ne_bytes()[..width]);
        b[width] = payload;
        b
    };
    check::<Flag>(&[
        (tag(0, 1), Some(Flag::On(true))),
        (tag(0, 0), Some(Flag::On(false))),
        (tag(0, 2), None),
        (tag(1, 2), Some(Flag::Off)),
        (tag(2, 0), None),
    ]);

    // `repr(C, u16)`: the tag type is the given word.
    let wide = |t: u16, v: u32| [&t.to_ne_bytes()[..], &[0, 0], &v.to_ne_bytes()].concat();
    check::<Wide>(&[
        (wide(0, 'a' as u32), Some(Wide::Ch('a'))),
        (wide(0, 0xDFFF), None),
        (wide(1, 0xDFFF), Some(Wide::Num(0xDFFF))),
        (wide(2, 0), None),
    ]);

    // `repr(transparent)`: the single variant's fields decide alone.
    check::<Only>(&[
        (('z' as u32).to_ne_bytes().to_vec(), Some(Only::Letter('z'))),
        (0xD800u32.to_ne_bytes().to_vec(), None),
    ]);
}

/// Discriminants count on from explicit ones; the alignment carries over.
#[cfg(explicit_discriminants)]
#[test]
fn explicit_discriminants_on_variants_with_fields() {
    assert_eq!(align_of::<<Aligned as CheckedBitPattern>::Bits>(), 4);
    let i = |t: i8, payload: u8| padded::<Aligned>(&[t as u8, payload]);
    check::<Aligned>(&[
        (i(-2, 1), Some(Aligned::A(true))),
        (i(-2, 2), None),
        (i(-1, 0), Some(Aligned::B)),
        (i(0, 0), None),
        (i(7, 0), Some(Aligned::C)),
        (i(8, 0), Some(Aligned::D)),
        (i(9, 0), None),
    ]);
}

#[test]
fn bits_types_print_with_debug() {
    let sample = format!("{:?}", zeroed::<<Sample as CheckedBitPattern>::Bits>());
    assert_eq!(sample, "SampleBits { a: 0, b: 0 }");
    let pair = format!("{:?}", zeroed::<<Pair as CheckedBitPattern>::Bits>());
    assert_eq!(pair, "PairBits { field0: 0, field1: 0 }");
    let packet = format!("{:?}", zeroed::<<Packet as CheckedBitPattern>::Bits>());
    assert_eq!(packet, "PacketBits { tag: 0, .. }");
    let flag = format!("{:?}", zeroed::<<Flag as CheckedBitPattern>::Bits>());
    assert_eq!(flag, "FlagBits { tag: 0, payload: FlagVariants { .. } }");
}
