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

/// `CheckedBitPattern` on every shape that emits companion types: each
/// companion derives through the crate path and carries the item's
/// `#[pelmeth(...)]`, which `CheckedBitPattern` admits on its own.
pub mod checked {
    use bytes_lib::CheckedBitPattern;

    /// A struct companion (through a module path).
    #[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
    #[pelmeth(crate = "crate::api")]
    #[repr(C)]
    pub struct Flags {
        /// on
        pub on: bool,
        /// level
        pub level: u8,
    }

    /// A transparent struct and a packed tuple struct.
    #[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
    #[pelmeth(crate = "bytes_lib")]
    #[repr(transparent)]
    pub struct Letter(pub char);

    /// Packed.
    #[derive(Clone, Copy, CheckedBitPattern)]
    #[pelmeth(crate = "bytes_lib")]
    #[repr(C, packed)]
    pub struct Packed(pub u8, pub u32);

    /// `repr(u8)` with fields: the tag-prefixed variant structs, whose own
    /// struct companions come from a nested run of the derive.
    #[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
    #[pelmeth(crate = "bytes_lib")]
    #[repr(u8)]
    pub enum Primitive {
        /// none
        Empty,
        /// a flag set, itself checked
        Flags(Flags),
        /// named
        Point {
            /// x
            x: u8,
            /// valid
            valid: bool,
        },
    }

    /// `repr(C)` with fields: the discriminant companion and the measured tag.
    #[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
    #[pelmeth(crate = "::bytes_lib")]
    #[repr(C)]
    pub enum Tagged {
        /// a
        A(bool),
        /// b
        B(u16, Letter),
    }

    /// `repr(C, u16)` with fields, aligned.
    #[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
    #[pelmeth(crate = "crate::api")]
    #[repr(C, u16, align(8))]
    pub enum Wide {
        /// a
        A(u8),
        /// b
        B(),
    }

    /// A transparent enum: its companion derives `CheckedBitPattern` too.
    #[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
    #[pelmeth(crate = "bytes_lib")]
    #[repr(transparent)]
    pub enum Only {
        /// the one variant
        Value(bool),
    }

    /// A fieldless `repr(C)` enum: its tag type names the library.
    #[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
    #[pelmeth(crate = "bytes_lib")]
    #[repr(C)]
    pub enum Plain {
        /// a
        A,
        /// b
        B = 4,
    }

    /// `NoUninit` on an enum with fields: the discriminant companion and the
    /// per-variant padding checks.
    #[derive(Clone, Copy, Debug, PartialEq, bytes_lib::NoUninit, CheckedBitPattern)]
    #[pelmeth(crate = "bytes_lib")]
    #[repr(u8)]
    pub enum Message {
        /// ping
        Ping(u8, u8),
        /// pair
        Pair(u8, bool),
    }
}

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

    #[test]
    fn checked_companions_work_under_another_name() {
        use bytes_lib::checked_from_bytes as read;
        use checked::*;
        use core::mem::size_of;

        let flags = Flags { on: true, level: 3 };
        assert_eq!(read::<Flags>(&[1, 3]), Some(flags));
        assert_eq!(read::<Flags>(&[2, 3]), None);
        assert_eq!(
            read::<Letter>(&('x' as u32).to_ne_bytes()),
            Some(Letter('x'))
        );
        assert_eq!(read::<Letter>(&0xD800u32.to_ne_bytes()), None);
        let mut packed = [7u8; 5];
        packed[1..].copy_from_slice(&9u32.to_ne_bytes());
        let p = read::<Packed>(&packed).unwrap();
        assert_eq!((p.0, { p.1 }), (7, 9));

        assert_eq!(read::<Primitive>(&[0, 0, 0]), Some(Primitive::Empty));
        assert_eq!(read::<Primitive>(&[1, 1, 3]), Some(Primitive::Flags(flags)));
        assert_eq!(read::<Primitive>(&[1, 2, 3]), None);
        assert_eq!(
            read::<Primitive>(&[2, 5, 1]),
            Some(Primitive::Point { x: 5, valid: true })
        );
        assert_eq!(read::<Primitive>(&[3, 0, 0]), None);

        let mut tagged = [0u8; size_of::<Tagged>()];
        tagged[0] = 1; // the tag: `repr(C)` puts it first at its own width
        assert_eq!(read::<Tagged>(&tagged), Some(Tagged::B(0, Letter('\0'))));
        let mut wide = [0u8; size_of::<Wide>()];
        wide[..2].copy_from_slice(&1u16.to_ne_bytes());
        assert_eq!(read::<Wide>(&wide), Some(Wide::B()));
        wide[..2].copy_from_slice(&2u16.to_ne_bytes());
        assert_eq!(read::<Wide>(&wide), None);
        assert_eq!(read::<Only>(&[1]), Some(Only::Value(true)));
        assert_eq!(read::<Only>(&[2]), None);
        let four = 4u32.to_ne_bytes();
        assert_eq!(read::<Plain>(&four[..size_of::<Plain>()]), Some(Plain::B));
        assert_eq!(bytes_of(&Message::Pair(4, true)), &[1, 4, 1]);
        assert_eq!(read::<Message>(&[1, 4, 2]), None);
    }
}
