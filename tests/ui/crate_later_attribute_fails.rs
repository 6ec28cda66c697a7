// No recovery: a valid path before a malformed attribute does not help.
#[derive(pelmeth::Zeroable)]
#[pelmeth(crate = "pelmeth")]
#[pelmeth(crate)]
//~^ ERROR expected `=`
//~| SPAN )
struct S;
