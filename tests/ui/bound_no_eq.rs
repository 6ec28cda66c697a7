#[derive(pelmeth::Zeroable)]
#[zeroable(bound)]
//~^ ERROR zeroable attribute must be `zeroable(bound = "Type: Trait")`
//~| SPAN bound
struct S<T>(T);
