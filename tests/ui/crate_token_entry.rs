#[derive(pelmeth::Zeroable)]
#[pelmeth(, crate = "x")]
//~^ ERROR unexpected token in nested attribute, expected ident
//~| SPAN ,
struct S;
