#[derive(pelmeth::Zeroable)]
#[pelmeth(crate = , other)]
//~^ ERROR expected an expression
//~| SPAN ,
struct S;
