// Empty arguments: reported at the call site.
#[derive(pelmeth::Zeroable)]
//~^ ERROR zeroable attribute must be `zeroable(bound = "Type: Trait")`
//~| SPAN pelmeth::Zeroable
#[zeroable()]
struct S<T>(T);
