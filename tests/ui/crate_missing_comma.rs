// An ignored entry is read no further than its path.
#[derive(pelmeth::Zeroable)]
#[pelmeth(other = 1)]
//~^ ERROR expected `,`
//~| SPAN =
struct S;
