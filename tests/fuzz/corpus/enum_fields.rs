#[repr(C, u16)]
#[derive(CheckedBitPattern)]
pub enum Shape { Circle { r: f32 }, Rect(f32, f32), Empty(), Brace {}, Unit }
