// Not a string literal: reported at the call site, the derive's path.
#[derive(pelmeth::Zeroable)]
//~^ ERROR Expected pelmeth `crate` attribute to be a string: `crate = "..."`
//~| SPAN pelmeth::Zeroable
#[pelmeth(crate = x)]
struct S;
