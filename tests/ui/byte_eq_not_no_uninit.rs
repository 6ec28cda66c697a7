// The byte-wise derives refuse nothing themselves: the compiler reports the
// type's missing `NoUninit` at the generated calls.
#[derive(pelmeth::ByteEq)]
//~^ ERROR the trait bound `S: NoUninit` is not satisfied
//~| SPAN pelmeth::ByteEq
struct S {
    a: String,
}
