#[derive(pelmeth::Zeroable)]
#[zeroable(bound = "T: Copy"x)]
//~^ ERROR invalid where predicate: unexpected suffix `x` on string literal
//~| SPAN "T: Copy"x
struct S<T>(T);
