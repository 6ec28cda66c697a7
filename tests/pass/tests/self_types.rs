//! Items that name themselves as `Self` in their field types. The derives
//! copy field types into checks and companion types outside the item's impls,
//! where `Self` must still mean the item.

#![deny(warnings)]

use core::marker::PhantomData;

use pelmeth::{
    bytes_of, checked_from_bytes, zeroed, AnyBitPattern, ByteEq, ByteHash, CheckedBitPattern,
    NoUninit, Pod, TransparentWrapper, Zeroable,
};

/// A type with an associated type, to reach through `<Self as Assoc>::X`.
trait Assoc {
    type X;
}

// A type written by a macro from a `Self` in its input.
macro_rules! ptr_to {
    ($t:ty) => {
        *const $t
    };
}

#[derive(Zeroable)]
struct Node<'a, T> {
    value: T,
    next: *const Self,
    prev: ptr_to!(Self),
    parent: PhantomData<&'a Self>,
    visit: PhantomData<fn(&Self) -> Option<Self>>,
    nested: PhantomData<(u8, [PhantomData<Self>; 2])>,
}

impl<'a, T> Assoc for Node<'a, T> {
    type X = u16;
}

#[derive(Zeroable)]
struct Through<'a, T> {
    // `<Self as Assoc>::X` is `u16`; the impl is below.
    x: <Self as Assoc>::X,
    owner: PhantomData<&'a T>,
}

impl<'a, T> Assoc for Through<'a, T> {
    type X = u16;
}

// Explicit bounds put the field types, `Self` and all, into where clauses.
#[derive(Zeroable)]
#[zeroable(bound = "")]
struct Bounded<T> {
    me: PhantomData<Self>,
    value: PhantomData<T>,
}

// `Self` in a parameter's bound, inline and in a where clause.
trait Names<X: ?Sized> {}
impl<T> Names<Named<T>> for T {}
impl<T: Copy> Names<Generic<T>> for T {}

#[derive(Zeroable)]
#[zeroable(bound = "")]
struct Named<T: Names<Self>> {
    value: PhantomData<T>,
}

#[derive(AnyBitPattern, Clone, Copy)]
struct Generic<T>
where
    T: Names<Self> + Copy,
{
    value: T,
}

#[derive(Zeroable)]
#[repr(u8)]
enum List {
    Nil(PhantomData<Self>),
    Cons(u32, *const Self),
}

#[derive(Clone, Copy, Pod, Zeroable, ByteEq, ByteHash, Debug)]
#[repr(C)]
struct Plain {
    a: u32,
    me: PhantomData<Self>,
    many: PhantomData<[Self; 3]>,
}

#[derive(Clone, Copy, NoUninit)]
#[repr(u8)]
enum Event {
    Key(u8, PhantomData<Self>),
    Tick(u8, PhantomData<fn() -> Self>),
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(C)]
struct Flagged {
    on: bool,
    me: PhantomData<Self>,
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(u8)]
enum Int {
    A(bool, PhantomData<Self>),
    B { me: PhantomData<*const Self> },
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(C)]
enum Cee {
    A(PhantomData<Self>, bool),
    B,
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(transparent)]
enum Lone {
    Only(bool, PhantomData<Self>),
}

#[derive(TransparentWrapper)]
#[repr(transparent)]
#[transparent(u32)]
struct Wrap<T> {
    raw: u32,
    me: PhantomData<*const Self>,
    value: PhantomData<T>,
}

// The wrapped type itself names `Self`, so the bounds that the derive adds do.
#[derive(TransparentWrapper)]
#[repr(transparent)]
struct Cyclic<T>(PhantomData<(T, *const Self)>);

#[test]
fn zeroable_items_zero() {
    let node: Node<'_, u64> = zeroed();
    assert_eq!(node.value, 0);
    assert!(node.next.is_null() && node.prev.is_null());
    let _ = (node.parent, node.visit, node.nested);
    let through: Through<'_, ()> = zeroed();
    assert_eq!(through.x, 0);
    let _ = through.owner;
    let bounded: Bounded<String> = zeroed();
    let _ = (bounded.me, bounded.value);
    assert_eq!(zeroed::<Generic<u8>>().value, 0);
    let _ = zeroed::<Named<String>>().value;
    match zeroed::<List>() {
        List::Nil(_) => {}
        List::Cons(..) => panic!("the zero variant is Nil"),
    }
    for list in [List::Nil(PhantomData), List::Cons(1, core::ptr::null())] {
        if let List::Cons(n, next) = list {
            assert!(n == 1 && next.is_null());
        }
    }
}

#[test]
fn plain_data_compares_by_bytes() {
    let a = Plain {
        a: 1,
        me: PhantomData,
        many: PhantomData,
    };
    let b = Plain { a: 1, ..zeroed() };
    assert_eq!(a, b);
    assert_eq!(bytes_of(&a), &1u32.to_ne_bytes());
    let mut seen = std::collections::HashSet::new();
    assert!(seen.insert(a));
    assert!(!seen.insert(b));
    assert_eq!(bytes_of(&Event::Key(3, PhantomData)), &[0, 3]);
    assert_eq!(bytes_of(&Event::Tick(4, PhantomData)), &[1, 4]);
    for event in [Event::Key(4, PhantomData), Event::Tick(4, PhantomData)] {
        let (Event::Key(n, _) | Event::Tick(n, _)) = event;
        assert_eq!(n, 4);
    }
}

#[test]
fn checked_items_read_back() {
    assert_eq!(
        checked_from_bytes::<Flagged>(&[1]),
        Some(Flagged {
            on: true,
            me: PhantomData
        })
    );
    assert_eq!(checked_from_bytes::<Flagged>(&[2]), None);
    assert_eq!(
        checked_from_bytes::<Int>(&[0, 1]),
        Some(Int::A(true, PhantomData))
    );
    assert_eq!(
        checked_from_bytes::<Int>(&[1, 0]),
        Some(Int::B { me: PhantomData })
    );
    assert_eq!(checked_from_bytes::<Int>(&[0, 2]), None);
    // A C tag of the size of a C enum, then the payload.
    let cee = |tag: u32, payload: u8| {
        let mut bytes = [0u8; 8];
        bytes[..4].copy_from_slice(&tag.to_ne_bytes());
        bytes[4] = payload;
        checked_from_bytes::<Cee>(&bytes[..core::mem::size_of::<Cee>()])
    };
    assert_eq!(cee(0, 1), Some(Cee::A(PhantomData, true)));
    assert_eq!(cee(1, 0), Some(Cee::B));
    assert_eq!(cee(0, 2), None);
    assert_eq!(
        checked_from_bytes::<Lone>(&[1]),
        Some(Lone::Only(true, PhantomData))
    );
    assert_eq!(checked_from_bytes::<Lone>(&[3]), None);
}

#[test]
fn wrappers_wrap() {
    let wrap: Wrap<String> = Wrap::wrap(9);
    assert_eq!(wrap.raw, 9);
    let _ = (wrap.me, wrap.value);
    let cyclic: Cyclic<u8> = Cyclic::wrap(PhantomData);
    let _ = cyclic.0;
}
