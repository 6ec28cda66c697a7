#[derive(pelmeth::Zeroable)]
#[pelmeth = "x"]
//~^ ERROR expected parentheses: #[pelmeth(...)]
//~| SPAN =
struct S;
