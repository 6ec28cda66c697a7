// Two commas in a row: a predicate was expected at the second one.
#[derive(pelmeth::Zeroable)]
#[zeroable(bound = "T: Copy,,")]
//~^ ERROR invalid where predicate: expected type
//~| SPAN "T: Copy,,"
struct S<T>(T);
