#[derive(pelmeth::Zeroable)]
#[zeroable]
//~^ ERROR zeroable attribute must be `zeroable(bound = "Type: Trait")`
//~| SPAN zeroable
struct S<T>(T);
