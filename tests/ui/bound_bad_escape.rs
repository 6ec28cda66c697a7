// The compiler reports a bad escape in the string and still runs the derive,
// which gives a plain error instead of panicking.
#[derive(pelmeth::Zeroable)]
#[zeroable(bound = "T: \Q")]
//~^ ERROR unknown character escape: `Q`
//~| SPAN Q
//~^^^ ERROR invalid where predicate: cannot parse string into token stream
//~| SPAN "T: \Q"
struct S<T>(T);
