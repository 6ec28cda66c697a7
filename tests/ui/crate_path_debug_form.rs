// The value is shown in debug form: escapes for quotes, backslashes and controls.
#[derive(pelmeth::Zeroable)]
//~^ ERROR Failed to parse path: "a\tb\"c\\d\u{1}"
#[pelmeth(crate = "a\tb\"c\\d\x01")]
struct S;
