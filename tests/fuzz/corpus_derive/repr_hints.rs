#[repr(C, align(0x10), packed(1))]
#[repr(align = 8, packed(two), u8(3), simd, 0)]
struct Hints { a: u8 }
