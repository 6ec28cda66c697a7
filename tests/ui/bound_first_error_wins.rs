// Only the first malformed attribute is reported.
#[derive(pelmeth::Zeroable)]
#[zeroable(bound = "T: Copy")]
#[zeroable(bound = "T")]
//~^ ERROR invalid where predicate: expected `:`
#[zeroable]
struct S<T>(T);
