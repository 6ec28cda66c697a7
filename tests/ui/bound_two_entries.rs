#[derive(pelmeth::Zeroable)]
#[zeroable(bound = "T: Copy", bound = "T: Clone")]
//~^ ERROR zeroable attribute must be `zeroable(bound = "Type: Trait")`
//~| SPAN bound = "T: Copy", bound = "T: Clone"
struct S<T>(T);
