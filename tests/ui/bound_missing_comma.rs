#[derive(pelmeth::Zeroable)]
#[zeroable(bound = "T: Copy U: Copy")]
//~^ ERROR invalid where predicate: expected `,`
//~| SPAN "T: Copy U: Copy"
struct S<T, U>(T, U);
