#[derive(pelmeth::Zeroable)]
#[pelmeth]
//~^ ERROR expected attribute arguments in parentheses: #[pelmeth(...)]
//~| SPAN pelmeth
struct S;
