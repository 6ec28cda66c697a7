#[repr(C)]
#[pelmeth(crate = "::my_lib::reexports")]
pub struct Pair { a: u32, b: u32 }
