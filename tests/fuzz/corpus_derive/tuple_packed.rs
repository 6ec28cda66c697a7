#[repr(C, packed(2))]
pub struct Packed(pub u8, pub(crate) u16, [u32; 2]);
