// The byte-wise derives read the attribute too; each reports it.
#[derive(pelmeth::Zeroable, pelmeth::ByteEq, pelmeth::ByteHash)]
//~^ ERROR Unexpected suffix `x` on string literal
//~| SPAN pelmeth::Zeroable
//~^^^ ERROR Unexpected suffix `x` on string literal
//~| SPAN pelmeth::ByteEq
//~^^^^^ ERROR Unexpected suffix `x` on string literal
//~| SPAN pelmeth::ByteHash
#[pelmeth(crate = "pelmeth"x)]
struct S;
