#[repr(u8)]
enum r#type { r#fn = 1, r#match { r#in: u8 }, r#loop(bool) }
