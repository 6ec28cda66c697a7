// The compiler reports a bad escape in the string and still runs the derive,
// which gives a plain error instead of panicking.
#[derive(pelmeth::Zeroable)]
#[zeroable(bound = "T: \Q")]
//~^ ERROR unknown character escape: `Q`
//~| SPAN Q
//~^^^ ERROR invalid where predicate: cannot parse string into token stream
//~| SPAN "T: \Q"
struct S<T>(T);

// A value that cooks but holds a string literal that does not: the derive
// refuses to split it, as the compiler would.
#[derive(pelmeth::Zeroable)]
#[zeroable(bound = "T: X<{\"\\Q\"}>")]
//~^ ERROR invalid where predicate: cannot parse string into token stream
//~| SPAN "T: X<{\\"\\\\Q\\"}>"
struct R<T>(T);
