#[repr(C, align(8))]
#[derive(Clone, Copy)]
struct Key { x: u64, y: [u8; 8] }
