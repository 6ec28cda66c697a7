// Raw lifetimes (`'r#a`, read as lifetimes since rustc 1.83) in the generics,
// in the field types and in a bound string. No error expected.
use core::marker::PhantomData;

#[derive(pelmeth::Zeroable)]
#[zeroable(bound = "T: 'r#a")]
pub struct Bounded<'r#a, T: 'r#a> {
    pub seen: PhantomData<&'r#a T>,
}

#[derive(Clone, Copy, pelmeth::Zeroable)]
#[repr(C)]
pub struct Plain<'r#a, 'r#b: 'r#a> {
    pub value: u32,
    pub seen: PhantomData<(&'r#a (), &'r#b ())>,
}

#[derive(pelmeth::TransparentWrapper)]
#[repr(transparent)]
pub struct Borrow<'r#a>(&'r#a u32);

pub fn zeroed<'r#a>() -> (Bounded<'r#a, u8>, Plain<'r#a, 'static>) {
    (pelmeth::zeroed(), pelmeth::zeroed())
}
