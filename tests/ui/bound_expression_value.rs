#[derive(pelmeth::Zeroable)]
#[zeroable(bound = T)]
//~^ ERROR zeroable attribute must be `zeroable(bound = "Type: Trait")`
//~| SPAN bound
struct S<T>(T);
