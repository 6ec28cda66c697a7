#[repr(C, u8)]
#[pelmeth(crate = "pm")]
pub enum Shape {
    /// round
    Circle { r: f32 } = 3,
    Rect(f32, bool),
    Empty(),
    Brace {},
    Unit,
}
