#[repr(C)]
pub union Bits { a: u32, b: [u8; 4], c: ::core::mem::ManuallyDrop<f32> }
