#[derive(pelmeth::Zeroable)]
//~^ ERROR Failed to parse path: ""
#[pelmeth(crate = "")]
struct S;
