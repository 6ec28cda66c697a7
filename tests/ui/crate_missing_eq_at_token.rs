#[derive(pelmeth::Zeroable)]
#[pelmeth(crate "x")]
//~^ ERROR expected `=`
//~| SPAN "x"
struct S;
