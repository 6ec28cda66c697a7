//! `Contiguous`: integer conversions of enums whose discriminants form a range.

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
#[repr(i16)]
enum Offset {
    Back = -2,
    Left,
    Still,
    Right,
}

#[derive(Clone, Copy, Debug, PartialEq, Contiguous)]
#[repr(u32)]
enum Shuffled {
    B = 11,
    A = 10,
    C = 12,
}

#[test]
fn range_and_conversions() {
    assert_eq!((Weekday::MIN_VALUE, Weekday::MAX_VALUE), (1, 7));
    assert_eq!(Weekday::from_integer(3), Some(Weekday::Wed));
    assert_eq!(Weekday::from_integer(0), None);
    assert_eq!(Weekday::from_integer(8), None);
    assert_eq!(Weekday::Sun.into_integer(), 7);

    assert_eq!((Offset::MIN_VALUE, Offset::MAX_VALUE), (-2, 1));
    assert_eq!(Offset::from_integer(-1), Some(Offset::Left));
    assert_eq!(Offset::from_integer(-3), None);
    assert_eq!(Offset::Back.into_integer(), -2);

    assert_eq!((Shuffled::MIN_VALUE, Shuffled::MAX_VALUE), (10, 12));
    for i in 10..=12u32 {
        assert_eq!(
            Shuffled::from_integer(i).map(Contiguous::into_integer),
            Some(i)
        );
    }
}
