//! `CheckedBitPattern` and `Contiguous` on public items: the struct companion
//! is public too and must not trip `missing_docs`. (Enums with fields are
//! exercised in the test crate `tests/checked.rs`, and as public items in the
//! lint crate `tests/lint`.)

use pelmeth::{CheckedBitPattern, Contiguous};

/// A record header read from untrusted bytes.
#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern)]
#[repr(C)]
pub struct Header {
    /// kind
    pub kind: Kind,
    /// compressed
    pub compressed: bool,
}

/// A fieldless enum: its tag integer is its `Bits`.
#[derive(Clone, Copy, Debug, PartialEq, CheckedBitPattern, Contiguous)]
#[repr(u8)]
pub enum Kind {
    /// 1
    Text = 1,
    /// 2
    Image,
}

#[cfg(test)]
mod tests {
    use super::*;
    use pelmeth::checked_from_bytes;

    #[test]
    fn public_companions_work() {
        assert_eq!(
            checked_from_bytes::<Header>(&[2, 1]),
            Some(Header {
                kind: Kind::Image,
                compressed: true
            })
        );
        assert_eq!(checked_from_bytes::<Header>(&[3, 1]), None);
        assert_eq!(Kind::from_integer(1), Some(Kind::Text));
    }
}
