#[derive(Clone, Copy, Pod, Zeroable)]
#[repr(C)]
pub struct Point { pub x: f32, pub y: f32, z: [u8; 4] }
