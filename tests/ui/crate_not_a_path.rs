#[derive(pelmeth::Zeroable)]
//~^ ERROR Failed to parse path: "a b"
#[pelmeth(crate = "a b")]
struct S;
