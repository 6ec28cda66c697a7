#[derive(pelmeth::Zeroable)]
//~^ ERROR Unexpected suffix `abc` on string literal
//~| SPAN pelmeth::Zeroable
#[pelmeth(crate = "x"abc)]
struct S;
