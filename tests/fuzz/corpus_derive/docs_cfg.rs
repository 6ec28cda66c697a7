/// Documented.
#[cfg_attr(feature = "x", repr(C))]
#[repr(C)]
#[doc = "more"]
pub(crate) struct Doc {
    /// a field
    #[doc(hidden)]
    pub f: u8,
}
