#[derive(pelmeth::Zeroable)]
#[pelmeth("x")]
//~^ ERROR unexpected literal in nested attribute, expected ident
//~| SPAN "x"
struct S;
