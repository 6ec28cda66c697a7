//! `#[pelmeth(crate = "...")]`: every derive names the library through the
//! given path. (The `renamed` crate beside this one has no `pelmeth` at all,
//! so a path that slips past the attribute fails to compile there.)

use pelmeth::{ByteEq, ByteHash, Pod, TransparentWrapper, Zeroable};

/// A re-export of the library under another path.
pub mod reexports {
    pub use ::pelmeth as inner;
}

/// Every derive through a re-export path.
#[derive(Clone, Copy, Pod, Zeroable, ByteEq, ByteHash)]
#[pelmeth(crate = "crate::crate_path::reexports::inner")]
#[repr(C)]
pub struct ViaReexport {
    /// a
    pub a: u32,
}

/// Other entries are ignored; a leading `::` is kept; raw strings work.
#[derive(Clone, Copy, Zeroable)]
#[pelmeth(other, crate = r"::pelmeth")]
pub struct Ignored {
    /// a
    pub a: u8,
}

/// The last path wins, across attributes and within one.
#[derive(Clone, Copy, Zeroable, TransparentWrapper)]
#[pelmeth(crate = "not_a_crate")]
#[pelmeth(crate = "nor_this", crate = "pelmeth")]
#[repr(transparent)]
pub struct LastWins(pub u8);

/// An empty attribute leaves the default path.
#[derive(Clone, Copy, Zeroable)]
#[pelmeth()]
pub struct Empty;

macro_rules! through_macro {
    ($path:expr) => {
        /// The path as a macro's expression fragment.
        #[derive(Clone, Copy, Zeroable)]
        #[pelmeth(crate = $path)]
        pub struct ThroughMacro {
            /// a
            pub a: u16,
        }
    };
}
through_macro!("crate::crate_path::reexports::inner");

#[cfg(test)]
mod tests {
    use super::*;
    use pelmeth::{bytes_of, zeroed};

    #[test]
    fn derives_follow_the_crate_path() {
        let v = ViaReexport { a: 0x01020304 };
        assert_eq!(bytes_of(&v), &0x01020304u32.to_ne_bytes());
        assert!(v == ViaReexport { a: 0x01020304 });
        assert!(v != ViaReexport { a: 0 });
        assert_eq!(zeroed::<Ignored>().a, 0);
        assert_eq!(zeroed::<LastWins>().0, 0);
        assert_eq!(LastWins::wrap_ref(&3).0, 3);
        let _ = zeroed::<Empty>();
        assert_eq!(zeroed::<ThroughMacro>().a, 0);
    }
}
