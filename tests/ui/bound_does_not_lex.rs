#[derive(pelmeth::Zeroable)]
#[zeroable(bound = "T: (")]
//~^ ERROR invalid where predicate: cannot parse string into token stream
//~| SPAN "T: ("
struct S<T>(T);
