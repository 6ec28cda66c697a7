#[repr(C)]
#[derive(Clone, Copy)]
pub struct Flags { on: bool, c: char, n: ::core::num::NonZeroU8 }
