// Not exactly one entry: the error spans all the argument tokens.
#[derive(pelmeth::Zeroable)]
#[zeroable(bound = "T: Copy",)]
//~^ ERROR zeroable attribute must be `zeroable(bound = "Type: Trait")`
//~| SPAN bound = "T: Copy",
struct S<T>(T);
