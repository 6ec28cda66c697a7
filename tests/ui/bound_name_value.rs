#[derive(pelmeth::Zeroable)]
#[zeroable = "T: Copy"]
//~^ ERROR zeroable attribute must be `zeroable(bound = "Type: Trait")`
//~| SPAN zeroable
struct S<T>(T);
