// Nothing follows `crate`: the error sits on the closing delimiter.
#[derive(pelmeth::Zeroable)]
#[pelmeth(crate)]
//~^ ERROR expected `=`
//~| SPAN )
struct S;
