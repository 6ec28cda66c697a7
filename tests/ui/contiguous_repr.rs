// Contiguous needs a plain integer representation, checked before the item
// kind.
#[derive(Clone, Copy, pelmeth::Contiguous)]
//~^ ERROR Contiguous requires the enum to be #[repr(Int)]
//~| SPAN pelmeth::Contiguous
enum NoRepr {
    A,
}

#[derive(Clone, Copy, pelmeth::Contiguous)]
//~^ ERROR Contiguous requires the enum to be #[repr(Int)]
//~| SPAN pelmeth::Contiguous
#[repr(C)]
enum C {
    A,
}

#[derive(Clone, Copy, pelmeth::Contiguous)]
//~^ ERROR Contiguous requires the enum to be #[repr(Int)]
//~| SPAN pelmeth::Contiguous
#[allow(conflicting_repr_hints)]
#[repr(C, u8)]
enum CInt {
    A,
}

// The compiler objects to the integer representation on a struct as well.
#[derive(Clone, Copy, pelmeth::Contiguous)]
//~^ ERROR deriving this trait is only supported for enums
//~| SPAN pelmeth::Contiguous
#[repr(u8)]
//~^ ERROR attribute should be applied to an enum
//~| SPAN u8
struct S(u8);
