// Pod needs a defined layout: `C` or `transparent`; `packed` alone, an
// integer representation or none at all is refused before anything else.
#[derive(pelmeth::Pod)]
//~^ ERROR Pod requires the type to be #[repr(C)] or #[repr(transparent)]
//~| SPAN pelmeth::Pod
struct NoRepr {
    a: u8,
}

#[derive(pelmeth::Pod)]
//~^ ERROR Pod requires the type to be #[repr(C)] or #[repr(transparent)]
//~| SPAN pelmeth::Pod
#[repr(packed)]
struct PackedOnly {
    a: u8,
}

#[derive(pelmeth::Pod)]
//~^ ERROR Pod requires the type to be #[repr(C)] or #[repr(transparent)]
//~| SPAN pelmeth::Pod
#[repr(u8)]
enum Int {
    A,
}

#[derive(pelmeth::Pod)]
//~^ ERROR Pod requires the type to be #[repr(C)] or #[repr(transparent)]
//~| SPAN pelmeth::Pod
// The compiler itself objects to `C` with an integer on a fieldless enum.
#[allow(conflicting_repr_hints)]
#[repr(C, u8)]
enum CInt {
    A,
}
