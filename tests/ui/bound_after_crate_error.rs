// The crate path is read first.
#[derive(pelmeth::Zeroable)]
#[pelmeth(crate)]
//~^ ERROR expected `=`
#[zeroable]
struct S<T>(T);
