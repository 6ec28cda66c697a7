#[repr(C, u8)]
#[pelmeth(crate = "a::b")]
enum Raw { A = `0b2`, B(u8) = `'\Q'`, C { c: [u8; `0x`] } = `b'ab'` }
