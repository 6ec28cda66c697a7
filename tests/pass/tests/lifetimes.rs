//! Items with lifetime parameters whose fields imply bounds (`T: 'a` from a
//! `&'a T`) that the items do not write: the checks that the derives emit
//! must see those bounds too.

#![deny(warnings)]

use core::marker::PhantomData;

use pelmeth::{zeroed, TransparentWrapper, Zeroable};

#[derive(Zeroable)]
struct Grid<'a, T, const N: usize>
where
    T: Copy,
{
    cells: [T; N],
    owner: PhantomData<&'a T>,
}

// Two lifetimes, one outliving the other.
#[derive(Zeroable)]
struct Nested<'a, 'b: 'a, T>
where
    T: Copy + Default,
{
    value: T,
    inner: PhantomData<&'a &'b T>,
}

#[derive(Zeroable)]
#[repr(u8)]
enum Slot<'a, T> {
    Empty(u32, PhantomData<&'a T>),
    Full(&'a T),
}

// Explicit bounds: the field types themselves are bounded.
#[derive(Zeroable)]
#[zeroable(bound = "")]
struct Loose<'a, T> {
    seen: PhantomData<&'a mut T>,
}

#[derive(TransparentWrapper)]
#[repr(transparent)]
#[transparent(u32)]
struct Tagged<'a, T> {
    raw: u32,
    owner: PhantomData<&'a T>,
}

// The wrapped type itself borrows.
#[derive(TransparentWrapper)]
#[repr(transparent)]
struct Borrow<'a, T>(&'a T);

#[test]
fn lifetime_items_derive_and_zero() {
    let grid: Grid<'static, u16, 3> = zeroed();
    assert_eq!(grid.cells, [0; 3]);
    let _ = grid.owner;
    let nested: Nested<'_, '_, u64> = zeroed();
    assert_eq!(nested.value, 0);
    let _ = nested.inner;
    match zeroed::<Slot<'_, u8>>() {
        Slot::Empty(n, _) => assert_eq!(n, 0),
        Slot::Full(_) => panic!("the zero variant is Empty"),
    }
    assert!(matches!(Slot::Full(&5u8), Slot::Full(&5)));
    assert!(matches!(
        Slot::<u8>::Empty(1, PhantomData),
        Slot::Empty(1, _)
    ));
    let _ = zeroed::<Loose<'_, String>>().seen;
}

#[test]
fn lifetime_wrappers_wrap() {
    let tagged: Tagged<'_, String> = Tagged::wrap(7);
    assert_eq!(tagged.raw, 7);
    let _ = tagged.owner;
    let text = String::from("x");
    let borrow = Borrow::wrap(&text);
    assert_eq!(
        *<Borrow<'_, String> as TransparentWrapper<&String>>::peel_ref(&borrow),
        &text
    );
    assert_eq!(borrow.0, "x");
}
