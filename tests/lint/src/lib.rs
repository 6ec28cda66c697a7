//! Every derive on documented public items, in the shape a library crate
//! would write them: the crate denies missing documentation and every
//! warning, and is checked with `cargo clippy -- -D clippy::all -D warnings`.
//! Whatever the derives add (companion types, checks, impls) must pass too.
//!
//! Items with bounds both inline and in a `where` clause allow clippy's lint
//! for that on themselves, as a user would; the checks that the derives
//! generate from those generics must not trip it again.

#![deny(missing_docs, warnings)]

use core::marker::PhantomData;

use pelmeth::{
    AnyBitPattern, ByteEq, ByteHash, CheckedBitPattern, Contiguous, NoUninit, Pod,
    TransparentWrapper, Zeroable,
};

/// Plain data: the marker derives and the byte-wise ones.
#[derive(Clone, Copy, Debug, Pod, Zeroable, ByteEq, ByteHash)]
#[repr(C)]
pub struct Plain {
    /// a
    pub a: u32,
    /// b
    pub b: [u8; 4],
}

/// A unit struct.
#[derive(Clone, Copy, Pod, Zeroable)]
#[repr(C)]
pub struct Unit;

/// Generic, with bounds inline and in `where`.
#[derive(Clone, Copy, AnyBitPattern)]
#[allow(clippy::multiple_bound_locations)]
#[repr(C)]
pub struct Any<T: Copy>
where
    T: 'static,
{
    /// t
    pub t: T,
}

/// Lifetime, type and const parameters with inline and `where` bounds.
#[derive(Zeroable)]
#[allow(clippy::multiple_bound_locations)]
pub struct Grid<'a, T: Copy + 'a, const N: usize>
where
    T: Default,
{
    /// cells
    pub cells: [T; N],
    /// owner
    pub owner: PhantomData<&'a T>,
}

/// Explicit bounds: the field predicates join an inline bound.
#[derive(Zeroable)]
#[allow(clippy::multiple_bound_locations)]
#[zeroable(bound = "T: Copy")]
pub struct Explicit<T: Clone>
where
    T: Default,
{
    /// t
    pub t: T,
}

/// A union (`AnyBitPattern` implies `Zeroable`).
#[derive(Clone, Copy, AnyBitPattern)]
#[repr(C)]
pub union Either {
    /// int
    pub int: u32,
    /// float
    pub float: f32,
}

/// A packed struct with no padding.
#[derive(Clone, Copy, NoUninit, ByteEq, ByteHash)]
#[repr(C, packed)]
pub struct Packed {
    /// tag
    pub tag: u8,
    /// value
    pub value: u32,
}

/// A transparent wrapper over a generic with inline and `where` bounds.
#[derive(TransparentWrapper)]
#[allow(clippy::multiple_bound_locations)]
#[repr(transparent)]
pub struct Wrapper<T: Copy>(pub T)
where
    T: Default;

/// Byte-wise equality and hashing of a generic wrapper with inline and
/// `where` bounds.
#[derive(Clone, Copy, ByteEq, ByteHash)]
#[allow(clippy::multiple_bound_locations)]
#[repr(transparent)]
pub struct Id<T: Copy + 'static>(pub T)
where
    T: NoUninit;

// SAFETY: transparent over a `NoUninit` type.
unsafe impl<T: Copy + 'static> NoUninit for Id<T> where T: NoUninit {}

/// A fieldless enum.
#[derive(
    Clone, Copy, Debug, NoUninit, CheckedBitPattern, Contiguous, Zeroable, ByteEq, ByteHash,
)]
#[repr(u8)]
pub enum Level {
    /// 0
    Off,
    /// 1
    Low,
    /// 2
    High,
}

/// A fieldless `repr(C)` enum with gaps.
#[derive(Clone, Copy, Debug, PartialEq, NoUninit, CheckedBitPattern)]
#[repr(C)]
pub enum Sparse {
    /// 1
    One = 1,
    /// 4
    Four = 4,
}

/// A checked struct: its companion is public.
#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(C)]
pub struct Header {
    /// level
    pub level: Level,
    /// on
    pub on: bool,
}

/// An enum with fields under `repr(u8)`.
#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern, Zeroable)]
#[repr(u8)]
pub enum Packet {
    /// 0
    Empty,
    /// 1
    Byte(u8),
    /// 2
    Pair {
        /// a
        a: u8,
        /// b
        b: bool,
    },
}

/// An enum with fields under `repr(C)`, all of one size.
#[derive(Clone, Copy, Debug, PartialEq, NoUninit, CheckedBitPattern)]
#[repr(C)]
pub enum Shape {
    /// 0
    Dot(u32, u32),
    /// 1
    Line(u32, u32),
}

/// An enum with fields under `repr(C, u16)`, aligned.
#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(C, u16, align(4))]
pub enum Wide {
    /// 0
    Short(u8),
    /// 1
    Empty(),
}

/// A transparent enum.
#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(transparent)]
pub enum Only {
    /// the one variant
    Flag(bool),
}

/// Variant attributes of every kind on enums whose derives copy the variants:
/// helper attributes of another derive on the same item, documentation,
/// deprecation and lint levels.
pub mod variant_attributes {
    use pelmeth::{CheckedBitPattern, NoUninit, Zeroable};

    /// `NoUninit` and `Zeroable`: `zeroable` and `pelmeth` are helpers of
    /// `Zeroable` that no derive reads on a variant.
    #[derive(Clone, Copy, Debug, PartialEq, NoUninit, Zeroable)]
    #[repr(u8)]
    pub enum Command {
        /// stop
        #[zeroable(ignored)]
        Stop(u8),
        /// move
        #[pelmeth(unused)]
        #[deprecated(note = "use `go`")]
        Move(u8),
        /// lower case, allowed on the variant
        #[allow(non_camel_case_types)]
        go(u8),
    }

    /// The same under `repr(C)` with `CheckedBitPattern`, whose companions
    /// measure the tag with the discriminant enum; `default` is a helper of
    /// the compiler's own `Default`.
    #[derive(Clone, Copy, Debug, Default, PartialEq, Zeroable, CheckedBitPattern)]
    #[repr(C)]
    pub enum Event {
        /// key
        #[zeroable(ignored)]
        #[allow(non_camel_case_types)]
        key_down(u32),
        /// none
        #[cfg(any(unix, not(unix)))]
        #[default]
        #[pelmeth(unused)]
        Nothing,
    }

    /// Lint levels on the enum reach its companion's variants: lower-case
    /// names allowed on the item.
    #[allow(non_camel_case_types)]
    #[derive(Clone, Copy, Debug, PartialEq, NoUninit, CheckedBitPattern)]
    #[repr(C)]
    pub enum Lower {
        /// a
        first(u32),
        /// b
        second(u32),
    }

    /// A level that raises a lint on a variant stays on the item: the
    /// companion never builds its variants, so `dead_code` would fire there.
    #[derive(Clone, Copy, Debug, PartialEq, NoUninit, CheckedBitPattern)]
    #[repr(u8)]
    pub enum Strict {
        /// a
        #[deny(dead_code)]
        A(u8),
        /// b
        #[warn(unused)]
        B(u8),
    }

    /// `#[expect]` on the item, met there and silencing the companion.
    #[cfg(feature = "expect")]
    #[expect(non_camel_case_types)]
    #[derive(Clone, Copy, NoUninit)]
    #[repr(u8)]
    pub enum Expecting {
        /// lower case
        lower_case(u8),
        /// upper
        Upper(u8),
    }

    /// The variant is built but its field never read: the item meets the
    /// expectation, which the companion, without fields, carries as `allow`.
    #[cfg(feature = "expect")]
    #[derive(Clone, Copy, NoUninit)]
    #[repr(u8)]
    enum Unread {
        #[expect(dead_code)]
        Built(u8),
    }

    /// Builds the variant whose field is never read.
    #[cfg(feature = "expect")]
    pub fn unread() -> usize {
        core::mem::size_of_val(&Unread::Built(1))
    }
}

#[cfg(test)]
mod tests {
    use super::variant_attributes::*;
    use super::*;
    use pelmeth::{bytes_of, checked_from_bytes as read, zeroed};

    #[test]
    fn derived_items_work() {
        assert!(Plain { a: 1, b: [2; 4] } == Plain { a: 1, b: [2; 4] });
        assert_eq!(zeroed::<Any<u16>>().t, 0);
        assert_eq!(zeroed::<Grid<'_, u8, 3>>().cells, [0; 3]);
        assert_eq!(zeroed::<Explicit<u8>>().t, 0);
        assert_eq!(Wrapper::<u8>::wrap(3).0, 3);
        assert!(Id(3u16) == Id(3u16));
        assert_eq!(Level::from_integer(2), Some(Level::High));
        assert_eq!(
            read::<Sparse>(&4u32.to_ne_bytes()[..core::mem::size_of::<Sparse>()]),
            Some(Sparse::Four)
        );
        assert_eq!(
            read::<Header>(&[1, 1]),
            Some(Header {
                level: Level::Low,
                on: true
            })
        );
        assert_eq!(
            read::<Packet>(&[2, 7, 1]),
            Some(Packet::Pair { a: 7, b: true })
        );
        assert_eq!(read::<Packet>(&[2, 7, 2]), None);
        assert_eq!(bytes_of(&Shape::Dot(1, 2)).len(), 12);
        assert_eq!(read::<Only>(&[1]), Some(Only::Flag(true)));
        assert_eq!(core::mem::align_of::<WideBits>(), 4);
    }

    #[test]
    fn variant_attributes_stay_with_the_variants() {
        assert_eq!(Event::default(), Event::Nothing);
        assert_eq!(zeroed::<Command>(), Command::Stop(0));
        assert_eq!(bytes_of(&Command::go(5)), &[2, 5]);
        assert_eq!(zeroed::<Event>(), Event::key_down(0));
        let mut bytes = [0u8; core::mem::size_of::<Event>()];
        bytes[0] = 1;
        assert_eq!(read::<Event>(&bytes), Some(Event::Nothing));
    }
}
