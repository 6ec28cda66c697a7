// The compiler reports a bad escape in the string and still runs the derive,
// which gives a plain error instead of panicking.
#[derive(pelmeth::Zeroable)]
//~^ ERROR Expected pelmeth `crate` attribute to be a string: `crate = "..."`
//~| SPAN pelmeth::Zeroable
#[pelmeth(crate = "a\Tb")]
//~^ ERROR unknown character escape: `T`
//~| SPAN T
struct S;
