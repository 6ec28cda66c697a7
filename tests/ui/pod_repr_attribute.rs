// Representation attributes that the compiler accepts but the derive's
// reading of them refuses; every rule set that reads them reports the same.
#[derive(pelmeth::Pod)]
#[repr(C, C)]
//~^ ERROR unexpected end of input, duplicate representation hint
//~| SPAN )
struct TwiceAtEnd(u8);

#[derive(pelmeth::Pod)]
#[repr(C, C, packed)]
//~^ ERROR duplicate representation hint
//~| SPAN ,
struct Twice(u8);

#[derive(pelmeth::Pod)]
//~^ ERROR conflicting representation hints
//~| SPAN pelmeth::Pod
#[repr(C)]
#[repr(C)]
struct TwoAttributes(u8);

#[derive(pelmeth::Pod)]
//~^ ERROR conflicting representation hints
//~| SPAN pelmeth::Pod
#[repr(C)]
#[repr(C, packed)]
struct TwoKinds(u8);

#[derive(pelmeth::Pod)]
//~^ ERROR conflicting representation hints
//~| SPAN pelmeth::Pod
#[repr(packed)]
#[repr(packed)]
struct TwoPacked(u8);

#[derive(pelmeth::Pod)]
#[repr(Rust)]
//~^ ERROR unexpected end of input, unrecognized representation hint
//~| SPAN )
struct Rust(u8);
