// Raw identifiers as item, field and variant names still give companion
// types that compile, warning-free.
#![deny(warnings)]

#[derive(Clone, Copy, pelmeth::CheckedBitPattern)]
#[repr(C)]
pub struct r#S {
    r#a: u8,
}

#[derive(Clone, Copy, pelmeth::CheckedBitPattern, pelmeth::NoUninit)]
#[repr(u8)]
pub enum r#E {
    r#A(u8),
    B(u8),
}

#[derive(Clone, Copy, pelmeth::CheckedBitPattern)]
#[repr(C)]
pub enum r#F {
    r#A(u8),
    B(u8),
}

#[derive(Clone, Copy, pelmeth::CheckedBitPattern, pelmeth::Contiguous)]
#[repr(u8)]
pub enum r#G {
    r#A,
    B,
}
