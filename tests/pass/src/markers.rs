//! `Pod`, `Zeroable`, `AnyBitPattern` and `NoUninit` on structs, enums and
//! unions, with lifetimes, type and const parameters and where clauses.

use core::marker::PhantomData;

use pelmeth::{AnyBitPattern, NoUninit, Pod, Zeroable};

/// A position.
#[derive(Clone, Copy, Debug, PartialEq, Pod, Zeroable)]
#[repr(C)]
pub struct Vec3 {
    /// x
    pub x: f32,
    /// y
    pub y: f32,
    /// z
    pub z: f32,
}

/// A tuple struct.
#[derive(Clone, Copy, Pod, Zeroable)]
#[repr(C)]
pub struct Rgba(pub u8, pub u8, pub u8, pub u8);

/// A unit struct.
#[derive(Clone, Copy, Pod, Zeroable)]
#[repr(C)]
pub struct Marker;

/// Keyword-named fields travel as raw identifiers.
#[derive(Clone, Copy, Pod, Zeroable)]
#[repr(C)]
pub struct Keywords {
    /// type
    pub r#type: u32,
    /// match
    pub r#match: [u8; 4],
}

/// Generic, and completely packed so that no padding can arise.
#[derive(Copy, Pod, Zeroable)]
#[repr(C, packed)]
pub struct Packed<T> {
    /// tag
    pub tag: u8,
    /// value
    pub value: T,
}

// Written out: older compilers refuse `derive(Clone)` on generic packed structs.
impl<T: Copy> Clone for Packed<T> {
    fn clone(&self) -> Self {
        *self
    }
}

/// Lifetime, type and const parameters and an own where clause, which also
/// states the `T: 'a` that the fields imply.
#[derive(Zeroable)]
pub struct Grid<'a, T, const N: usize>
where
    T: Copy + 'a,
{
    /// cells
    pub cells: [T; N],
    /// borrowed
    pub owner: PhantomData<&'a T>,
}

/// A where clause that ends in a comma.
#[derive(Clone, Copy, Zeroable)]
pub struct Trailing<T>(pub T)
where
    T: Copy;

/// A fieldless enum whose zero variant is not the first.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Zeroable)]
#[repr(u8)]
pub enum Level {
    /// 1
    Low = 1,
    /// 0
    Off = 0,
    /// 2
    High = 2,
}

/// An enum with fields: the zero variant's fields must be zeroable.
#[derive(Clone, Copy, Debug, PartialEq, Zeroable)]
#[repr(C)]
pub enum Shape {
    /// discriminant 0
    Circle(f32),
    /// discriminant 1
    Empty,
}

/// Only the zero variant's fields need to be zeroable: `String` is not.
#[derive(Debug, PartialEq, Zeroable)]
#[repr(u8)]
pub enum Reading {
    /// tag 0
    Raw(u32, f32),
    /// tag 1
    Named(String),
}

/// Explicit bounds on an enum bound the zero variant's fields (none here),
/// so `T` needs nothing.
#[derive(Zeroable)]
#[zeroable(bound = "")]
#[repr(u8)]
pub enum Slot<T> {
    /// tag 0
    Free,
    /// tag 1
    Used(T),
}

/// A union.
#[derive(Clone, Copy, Zeroable)]
#[repr(C)]
pub union Word {
    /// int
    pub int: u32,
    /// float
    pub float: f32,
}

/// Padding is fine for `AnyBitPattern`.
#[derive(Clone, Copy, AnyBitPattern)]
#[repr(C)]
pub struct Padded {
    /// a
    pub a: u8,
    /// b
    pub b: u32,
}

/// A generic `AnyBitPattern`.
#[derive(Clone, Copy, AnyBitPattern)]
pub struct Generic<T> {
    /// value
    pub value: T,
}

/// An `AnyBitPattern` union.
#[derive(Clone, Copy, AnyBitPattern)]
#[repr(C)]
pub union Bits32 {
    /// u
    pub u: u32,
    /// f
    pub f: f32,
}

/// `NoUninit` struct.
#[derive(Clone, Copy, NoUninit)]
#[repr(C)]
pub struct Flags {
    /// on
    pub on: bool,
    /// level
    pub level: u8,
}

/// `NoUninit` fieldless enum.
#[derive(Clone, Copy, NoUninit)]
#[repr(u16)]
pub enum Color {
    /// 1
    Red = 1,
    /// 0x0203
    Green = 0x0203,
}

/// `NoUninit` enum with fields, every variant of the same size.
#[derive(Clone, Copy, NoUninit)]
#[repr(u8)]
pub enum Msg {
    /// tag 0
    A(u8),
    /// tag 1
    B(u8),
}

/// `NoUninit` enum whose variants spell their byte differently.
#[derive(Clone, Copy, NoUninit)]
#[repr(u8)]
pub enum OneByte {
    /// tag 0
    Int(u8),
    /// tag 1
    Array([u8; 1]),
}

/// `NoUninit` generic, completely packed.
#[derive(Copy, NoUninit)]
#[repr(C, packed)]
pub struct PackedNoUninit<T> {
    /// flag
    pub flag: bool,
    /// value
    pub value: T,
}

impl<T: Copy> Clone for PackedNoUninit<T> {
    fn clone(&self) -> Self {
        *self
    }
}

#[cfg(test)]
mod tests {
    use super::*;
    use pelmeth::{bytes_of, cast_slice, pod_read_unaligned, zeroed, Zeroable};

    fn zero_of<T: Zeroable>() -> T {
        T::zeroed()
    }

    #[test]
    fn pod_round_trips_through_bytes() {
        let v = Vec3 {
            x: 1.0,
            y: -2.5,
            z: 3.25,
        };
        let bytes = bytes_of(&v);
        assert_eq!(bytes.len(), 12);
        assert_eq!(&bytes[4..8], &(-2.5f32).to_ne_bytes());
        assert_eq!(pod_read_unaligned::<Vec3>(bytes), Some(v));
        let vs = [
            v,
            Vec3 {
                x: 0.0,
                y: 0.0,
                z: 9.0,
            },
        ];
        let floats: &[f32] = cast_slice(&vs);
        assert_eq!(floats, &[1.0, -2.5, 3.25, 0.0, 0.0, 9.0]);

        assert_eq!(bytes_of(&Rgba(1, 2, 3, 4)), &[1, 2, 3, 4]);
        assert!(bytes_of(&Marker).is_empty());
        let k = Keywords {
            r#type: 7,
            r#match: [1, 2, 3, 4],
        };
        assert_eq!(&bytes_of(&k)[4..], &[1, 2, 3, 4]);

        let p = Packed {
            tag: 9,
            value: 0x0102_0304u32,
        };
        let pb = bytes_of(&p);
        assert_eq!(pb.len(), 5);
        assert_eq!(pb[0], 9);
        assert_eq!(&pb[1..], &0x0102_0304u32.to_ne_bytes());
    }

    #[test]
    fn zeroable_values_are_all_zero() {
        let g: Grid<'static, u16, 4> = zeroed();
        assert_eq!(g.cells, [0; 4]);
        assert_eq!(zeroed::<Trailing<u64>>().0, 0);
        assert_eq!(zeroed::<Level>(), Level::Off);
        assert_eq!(zeroed::<Shape>(), Shape::Circle(0.0));
        assert_eq!(zeroed::<Reading>(), Reading::Raw(0, 0.0));
        assert!(matches!(zeroed::<Slot<String>>(), Slot::Free));
        // SAFETY: reading the field that was zeroed.
        assert_eq!(unsafe { zeroed::<Word>().int }, 0);
        assert_eq!(
            zeroed::<Vec3>(),
            Vec3 {
                x: 0.0,
                y: 0.0,
                z: 0.0
            }
        );
    }

    #[test]
    fn type_parameters_get_the_trait_as_bound() {
        assert!(implements!(Packed<u32>: pelmeth::Pod));
        assert!(!implements!(Packed<bool>: pelmeth::Pod));
        assert!(implements!(Grid<'static, u8, 3>: pelmeth::Zeroable));
        assert!(implements!(Generic<u8>: pelmeth::AnyBitPattern));
        assert!(!implements!(Generic<bool>: pelmeth::AnyBitPattern));
        assert!(implements!(PackedNoUninit<char>: pelmeth::NoUninit));
        assert!(!implements!(PackedNoUninit<Padded>: pelmeth::NoUninit));
    }

    #[test]
    fn any_bit_pattern_implies_zeroable() {
        let p: Padded = zero_of();
        assert_eq!((p.a, p.b), (0, 0));
        assert_eq!(zero_of::<Generic<u64>>().value, 0);
        // SAFETY: any bits are a valid `u32`.
        assert_eq!(unsafe { zero_of::<Bits32>().u }, 0);
        // The implied impl carries the derived trait's bound.
        assert!(implements!(Generic<u8>: pelmeth::Zeroable));
        assert!(!implements!(Generic<char>: pelmeth::Zeroable));

        let words = [[1u32, 2u32]];
        let padded: &[Padded] = cast_slice(&words);
        assert_eq!(padded[0].b, 2);
        let g: Generic<u16> = pod_read_unaligned(&[0xff, 0xff]).unwrap();
        assert_eq!(g.value, u16::MAX);
    }

    #[test]
    fn no_uninit_bytes() {
        assert_eq!(bytes_of(&Flags { on: true, level: 7 }), &[1, 7]);
        assert_eq!(bytes_of(&Color::Green), &0x0203u16.to_ne_bytes());
        assert_eq!(bytes_of(&Color::Red), &1u16.to_ne_bytes());
        assert_eq!(bytes_of(&Msg::B(9)), &[1, 9]);
        assert_eq!(bytes_of(&Msg::A(3)), &[0, 3]);
        assert_eq!(bytes_of(&OneByte::Int(5)), &[0, 5]);
        assert_eq!(bytes_of(&OneByte::Array([6])), &[1, 6]);
        let p = PackedNoUninit {
            flag: true,
            value: 'x',
        };
        assert_eq!(bytes_of(&p)[0], 1);
        assert_eq!(&bytes_of(&p)[1..], &('x' as u32).to_ne_bytes());
    }
}
