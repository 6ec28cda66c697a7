//! `Contiguous`: integer conversions of enums whose discriminants form a range.

#![deny(warnings)]

use core::fmt::Debug;

use pelmeth::Contiguous;

#[derive(Clone, Copy, Debug, PartialEq, Contiguous)]
#[repr(u8)]
enum Weekday {
    Mon = 1,
    Tue,
    Wed,
    Thu,
    Fri,
    Sat,
    Sun,
}

#[derive(Clone, Copy, Debug, PartialEq, Contiguous)]
#[repr(i8)]
enum Offset {
    Back = -2,
    Left,
    Still,
}

#[derive(Clone, Copy, Debug, PartialEq, Contiguous)]
#[repr(u32)]
enum Shuffled {
    B = 11,
    A = 10,
    C = 12,
}

#[derive(Clone, Copy, Debug, PartialEq, Contiguous)]
#[repr(i64, align(8))]
enum Single {
    Only = -7,
}

#[derive(Clone, Copy, Debug, PartialEq, Contiguous)]
#[repr(u8)]
enum Letter {
    A = b'a',
    B,
}

#[derive(Clone, Copy, Debug, PartialEq, Contiguous)]
#[repr(i64)]
enum Edge {
    Min = -9223372036854775808,
    Next,
}

/// `all` lists every variant with its integer; the range is exactly theirs,
/// and the integers just outside it convert to nothing.
fn check<T>(all: &[(T, T::Int)], below: Option<T::Int>, above: Option<T::Int>)
where
    T: Contiguous + PartialEq + Debug,
    T::Int: Debug,
{
    let ints: Vec<T::Int> = all.iter().map(|&(_, i)| i).collect();
    assert_eq!(T::MIN_VALUE, *ints.iter().min().unwrap());
    assert_eq!(T::MAX_VALUE, *ints.iter().max().unwrap());
    for &(value, int) in all {
        assert_eq!(value.into_integer(), int);
        assert_eq!(T::from_integer(int), Some(value));
    }
    for outside in [below, above].into_iter().flatten() {
        assert_eq!(T::from_integer(outside), None, "{:?}", outside);
    }
}

#[test]
fn range_and_conversions() {
    use Weekday::*;
    check(
        &[
            (Mon, 1),
            (Tue, 2),
            (Wed, 3),
            (Thu, 4),
            (Fri, 5),
            (Sat, 6),
            (Sun, 7),
        ],
        Some(0),
        Some(8),
    );
    check(
        &[(Offset::Back, -2), (Offset::Left, -1), (Offset::Still, 0)],
        Some(-3),
        Some(1),
    );
    check(
        &[(Shuffled::B, 11), (Shuffled::A, 10), (Shuffled::C, 12)],
        Some(9),
        Some(13),
    );
    check(&[(Single::Only, -7)], Some(-8), Some(-6));
    check(&[(Letter::A, 97), (Letter::B, 98)], Some(96), Some(99));
    check(
        &[(Edge::Min, i64::MIN), (Edge::Next, i64::MIN + 1)],
        None,
        Some(i64::MIN + 2),
    );
    // Both ends of the integer type's range.
    assert_eq!(Offset::from_integer(i8::MIN), None);
    assert_eq!(Shuffled::from_integer(u32::MAX), None);
}
