#[repr(C, align(8))]
union U { a: u32, b: [u16; 2], c: ::core::mem::ManuallyDrop<f32> }
