//! The library is a dependency named `bytes_lib`; there is no `pelmeth` in
//! scope, so every derive here compiles only if all of its generated paths go
//! through `#[pelmeth(crate = "...")]`.

#![deny(warnings)]
#![deny(missing_docs)]

use core::marker::PhantomData;

/// A re-export, to name the library through a module path.
pub mod api {
    pub use bytes_lib::*;
}

/// The marker and byte-wise derives by crate name.
#[derive(
    Clone, Copy, bytes_lib::Pod, bytes_lib::Zeroable, bytes_lib::ByteEq, bytes_lib::ByteHash,
)]
#[pelmeth(crate = "bytes_lib")]
#[repr(C)]
pub struct Point {
    /// x
    pub x: i32,
    /// y
    pub y: i32,
}

/// `Contiguous` registers no helper attribute; `NoUninit` lets the item carry
/// the crate path, which both derives read.
#[derive(Clone, Copy, Debug, PartialEq, bytes_lib::NoUninit, bytes_lib::Contiguous)]
#[pelmeth(crate = "bytes_lib")]
#[repr(u8)]
pub enum Tag {
    /// a
    A = 1,
    /// b
    B,
}

/// Through a module path, with generics.
#[derive(Clone, Copy, api::AnyBitPattern)]
#[pelmeth(crate = "crate::api")]
pub struct Any<T> {
    /// t
    pub t: T,
}

/// Explicit bounds name the library too.
#[derive(api::Zeroable)]
#[pelmeth(crate = "::bytes_lib")]
#[zeroable(bound = "")]
pub struct Phantom<T> {
    /// p
    pub p: PhantomData<T>,
}

/// A transparent wrapper.
#[derive(api::TransparentWrapper)]
#[pelmeth(crate = "bytes_lib")]
#[repr(transparent)]
pub struct Wrapped<T>(pub T);

#[cfg(test)]
mod tests {
    use super::*;
    use bytes_lib::{bytes_of, zeroed, Contiguous, TransparentWrapper};

    #[test]
    fn derives_work_under_another_name() {
        let p = Point { x: 1, y: -1 };
        assert_eq!(&bytes_of(&p)[4..], &(-1i32).to_ne_bytes());
        assert!(p == Point { x: 1, y: -1 });
        assert_eq!(zeroed::<Any<u32>>().t, 0);
        assert_eq!(bytes_of(&Tag::A), &[1]);
        assert_eq!(Tag::from_integer(2), Some(Tag::B));
        assert_eq!(Tag::A.into_integer(), Tag::MIN_VALUE);
        let _ = zeroed::<Phantom<String>>();
        assert_eq!(Wrapped::wrap_ref(&5u8).0, 5);
    }
}
