//! `CheckedBitPattern`: companion `Bits` types and validity checks.

use pelmeth::{checked_from_bytes, CheckedBitPattern};

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(C)]
struct Sample {
    a: u8,
    b: bool,
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(u8)]
enum Gappy {
    A = 2,
    B,
    C = 1,
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(i8)]
enum Sparse {
    Neg = -5,
    Ten = 10,
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(C)]
enum CTagged {
    A = 3,
    B = 7,
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(u8)]
enum Packet {
    Empty,
    Byte(u8),
    Point { x: u16, y: u16 },
}

#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(C)]
enum Flag {
    On(bool),
    Off,
}

#[test]
fn struct_fields_are_checked() {
    assert_eq!(
        checked_from_bytes::<Sample>(&[7, 1]),
        Some(Sample { a: 7, b: true })
    );
    assert_eq!(
        checked_from_bytes::<Sample>(&[7, 0]),
        Some(Sample { a: 7, b: false })
    );
    assert_eq!(checked_from_bytes::<Sample>(&[7, 2]), None);
    let bits = <Sample as CheckedBitPattern>::Bits::zeroed_for_test();
    assert!(format!("{:?}", bits).contains("SampleBits"));
}

trait ZeroedForTest: Sized {
    fn zeroed_for_test() -> Self;
}
impl<T: pelmeth::Zeroable> ZeroedForTest for T {
    fn zeroed_for_test() -> Self {
        pelmeth::zeroed()
    }
}

#[test]
fn fieldless_enums_accept_their_discriminants() {
    assert_eq!(checked_from_bytes::<Gappy>(&[1]), Some(Gappy::C));
    assert_eq!(checked_from_bytes::<Gappy>(&[2]), Some(Gappy::A));
    assert_eq!(checked_from_bytes::<Gappy>(&[3]), Some(Gappy::B));
    assert_eq!(checked_from_bytes::<Gappy>(&[0]), None);
    assert_eq!(checked_from_bytes::<Gappy>(&[4]), None);
    assert_eq!(
        checked_from_bytes::<Sparse>(&[(-5i8) as u8]),
        Some(Sparse::Neg)
    );
    assert_eq!(checked_from_bytes::<Sparse>(&[10]), Some(Sparse::Ten));
    assert_eq!(checked_from_bytes::<Sparse>(&[0]), None);
    let tag = |v: u32| v.to_ne_bytes();
    assert_eq!(checked_from_bytes::<CTagged>(&tag(7)), Some(CTagged::B));
    assert_eq!(checked_from_bytes::<CTagged>(&tag(5)), None);
}

#[test]
fn enums_with_fields_check_tag_and_payload() {
    let size = core::mem::size_of::<Packet>();
    let mut bytes = vec![0u8; size];
    assert_eq!(checked_from_bytes::<Packet>(&bytes), Some(Packet::Empty));
    bytes[0] = 1;
    bytes[1] = 42;
    assert_eq!(checked_from_bytes::<Packet>(&bytes), Some(Packet::Byte(42)));
    bytes[0] = 2;
    bytes[2..4].copy_from_slice(&3u16.to_ne_bytes());
    bytes[4..6].copy_from_slice(&4u16.to_ne_bytes());
    assert_eq!(
        checked_from_bytes::<Packet>(&bytes),
        Some(Packet::Point { x: 3, y: 4 })
    );
    bytes[0] = 3;
    assert_eq!(checked_from_bytes::<Packet>(&bytes), None);

    let mut flag = vec![0u8; core::mem::size_of::<Flag>()];
    flag[4] = 1;
    assert_eq!(checked_from_bytes::<Flag>(&flag), Some(Flag::On(true)));
    flag[4] = 2;
    assert_eq!(checked_from_bytes::<Flag>(&flag), None);
    flag[..4].copy_from_slice(&1u32.to_ne_bytes());
    assert_eq!(checked_from_bytes::<Flag>(&flag), Some(Flag::Off));
}
