// A delimited group is reported at its opening delimiter.
#[derive(pelmeth::Pod)]
#[pelmeth((crate = "x"))]
//~^ ERROR unexpected token in nested attribute, expected ident
//~| SPAN (
#[repr(C)]
struct S;
