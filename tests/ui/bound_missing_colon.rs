#[derive(pelmeth::Zeroable)]
#[zeroable(bound = "T")]
//~^ ERROR invalid where predicate: expected `:`
//~| SPAN "T"
struct S<T>(T);
