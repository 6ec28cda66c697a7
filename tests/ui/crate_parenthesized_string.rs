use pelmeth::AnyBitPattern;

#[derive(Clone, Copy, AnyBitPattern)]
//~^ ERROR Expected pelmeth `crate` attribute to be a string: `crate = "..."`
//~| SPAN AnyBitPattern
#[pelmeth(crate = ("x"))]
struct S;
