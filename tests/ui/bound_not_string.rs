#[derive(pelmeth::Zeroable)]
#[zeroable(bound = 5)]
//~^ ERROR zeroable attribute must be `zeroable(bound = "Type: Trait")`
//~| SPAN bound
struct S<T>(T);
