//! Deprecated items: what the derives add names the item's own type, and must
//! not trip the `deprecated` lint in a crate that denies warnings. The items
//! carry each form of the attribute (bare, `= "..."`, list).

#![deny(warnings)]

use core::hash::{Hash, Hasher};
use core::marker::PhantomData;
use std::collections::hash_map::DefaultHasher;

use pelmeth::{
    bytes_of, checked_from_bytes, pod_read_unaligned, zeroed, AnyBitPattern, ByteEq, ByteHash,
    CheckedBitPattern, Contiguous, NoUninit, Pod, TransparentWrapper, Zeroable,
};

#[deprecated]
#[derive(Clone, Copy, Debug, PartialEq, Pod, Zeroable)]
#[repr(C)]
struct PodStruct {
    a: u32,
    b: [u8; 4],
}

#[deprecated = "use something else"]
#[derive(Clone, Copy, Debug, PartialEq, AnyBitPattern)]
#[repr(C)]
struct AnyStruct(u16, i16);

#[deprecated(since = "0.1.0", note = "gone")]
#[derive(Zeroable)]
#[zeroable(bound = "")]
struct ZeroBound<T> {
    p: PhantomData<T>,
    n: u8,
}

#[deprecated]
#[derive(Clone, Copy, Debug, PartialEq, NoUninit, CheckedBitPattern, Contiguous)]
#[repr(u8)]
enum Fieldless {
    A = 3,
    B,
    C,
}

#[deprecated]
#[derive(Clone, Copy, Debug, PartialEq, Zeroable)]
#[repr(i16)]
enum ZeroEnum {
    Zero = 0,
    One = 1,
}

#[deprecated]
#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern, NoUninit)]
#[repr(C, u8)]
enum WithFields {
    Pair(u8, u8),
    Named { v: [u8; 2] },
}

#[deprecated]
#[derive(Clone, Copy, Debug, PartialEq, NoUninit, CheckedBitPattern)]
#[repr(C)]
struct CheckedStruct {
    flag: bool,
    byte: u8,
}

#[deprecated]
#[derive(Clone, Copy, Debug, PartialEq, Zeroable, TransparentWrapper)]
#[repr(transparent)]
struct Wrapper(u32);

#[deprecated]
#[derive(Clone, Copy, Pod, Zeroable, ByteEq, ByteHash)]
#[repr(C)]
struct Bytes {
    x: u32,
    y: u32,
}

#[deprecated]
#[derive(Clone, Copy, Zeroable, TransparentWrapper)]
#[repr(transparent)]
#[transparent(*const u8)]
struct RefWrap<'a> {
    r: *const u8,
    tag: PhantomData<&'a Self>,
}

#[deprecated]
#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(C)]
enum CTag {
    X = 1,
    Y = 4,
}

#[deprecated]
#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern, NoUninit)]
#[repr(u8)]
enum IntTagged {
    Two(u8),
    Four(u8),
}

#[deprecated]
#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(transparent)]
enum OneOf {
    Only(bool),
}

fn hash_of<T: Hash>(t: &T) -> u64 {
    let mut h = DefaultHasher::new();
    t.hash(&mut h);
    h.finish()
}

#[test]
#[allow(deprecated)]
fn deprecated_items_work() {
    let p = PodStruct { a: 7, b: [1, 2, 3, 4] };
    assert_eq!(pod_read_unaligned::<PodStruct>(bytes_of(&p)), Some(p));
    assert_eq!(zeroed::<AnyStruct>(), AnyStruct(0, 0));
    assert_eq!(zeroed::<ZeroBound<String>>().n, 0);
    assert_eq!(zeroed::<ZeroEnum>(), ZeroEnum::Zero);
    assert_ne!(ZeroEnum::One, ZeroEnum::Zero);

    assert_eq!(bytes_of(&Fieldless::B), &[4]);
    assert_eq!(checked_from_bytes::<Fieldless>(&[5]), Some(Fieldless::C));
    assert_eq!(checked_from_bytes::<Fieldless>(&[6]), None);
    assert_eq!(Fieldless::from_integer(3), Some(Fieldless::A));
    assert_eq!(Fieldless::C.into_integer(), 5);

    let w = WithFields::Pair(1, 2);
    let back = checked_from_bytes::<WithFields>(bytes_of(&w));
    assert_eq!(back, Some(w));
    assert_eq!(checked_from_bytes::<WithFields>(&[9; 3]), None);
    let n = WithFields::Named { v: [3, 4] };
    assert_eq!(checked_from_bytes::<WithFields>(bytes_of(&n)), Some(n));

    let c = CheckedStruct { flag: true, byte: 9 };
    assert_eq!(checked_from_bytes::<CheckedStruct>(bytes_of(&c)), Some(c));
    assert_eq!(checked_from_bytes::<CheckedStruct>(&[2, 0]), None);

    assert_eq!(Wrapper::wrap(5), Wrapper(5));
    let byte = 8u8;
    let r = RefWrap::wrap(&byte);
    assert_eq!(*RefWrap::peel_ref(&r), &byte as *const u8);
    assert!(zeroed::<RefWrap<'_>>().r.is_null() && r.tag == PhantomData);

    assert_eq!(checked_from_bytes::<CTag>(bytes_of(&4u32)), Some(CTag::Y));
    assert_eq!(checked_from_bytes::<CTag>(bytes_of(&2u32)), None);
    assert_ne!(CTag::X, CTag::Y);
    assert_eq!(checked_from_bytes::<IntTagged>(&[1, 9]), Some(IntTagged::Four(9)));
    assert_eq!(checked_from_bytes::<IntTagged>(&[3, 9]), None);
    assert_eq!(bytes_of(&IntTagged::Two(1)), &[0, 1]);
    assert_eq!(checked_from_bytes::<OneOf>(&[1]), Some(OneOf::Only(true)));
    assert_eq!(checked_from_bytes::<OneOf>(&[2]), None);
    assert_eq!(*Wrapper::peel_ref(&Wrapper(6)), 6);

    let (a, b) = (Bytes { x: 1, y: 2 }, Bytes { x: 1, y: 2 });
    assert!(a == b && a != Bytes { x: 1, y: 3 });
    assert_eq!(hash_of(&a), hash_of(&b));
}
