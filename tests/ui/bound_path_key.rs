// A longer path is not the key either; the error spans the whole path.
#[derive(pelmeth::Zeroable)]
#[zeroable(my::bound = "T: Copy")]
//~^ ERROR zeroable attribute must be `zeroable(bound = "Type: Trait")`
//~| SPAN my::bound
struct S<T>(T);
