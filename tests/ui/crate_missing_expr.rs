#[derive(pelmeth::Zeroable)]
#[pelmeth[crate = ]]
//~^ ERROR unexpected end of input, expected an expression
//~| SPAN ]
struct S;
