#[repr(C)]
#[pelmeth(crate = "a
ternal error")]
pub struct P { a: u32 }
