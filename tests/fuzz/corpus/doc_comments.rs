/// Outer "doc" with "#quotes"##.
/** block doc */
#[doc = r#"raw"#]
pub struct D {
    /// second line, with a tab:	 and \ a backslash
    /// field doc
    pub f: u8, // plain comment
    /* nested /* block */ comment */ g: i64,
}
