#[derive(pelmeth::Zeroable)]
#[zeroable(other = "T: Copy")]
//~^ ERROR zeroable attribute must be `zeroable(bound = "Type: Trait")`
//~| SPAN other
struct S<T>(T);
