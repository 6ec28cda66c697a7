// AnyBitPattern takes structs and unions, never enums.
#[derive(Clone, Copy, pelmeth::AnyBitPattern)]
//~^ ERROR Deriving AnyBitPattern is not supported for enums
//~| SPAN pelmeth::AnyBitPattern
#[repr(u8)]
enum E {
    A,
}

// Each field's type must accept any bit pattern itself.
#[derive(Clone, Copy, pelmeth::AnyBitPattern)]
struct S {
    a: u8,
    b: bool,
//~^ ERROR the trait bound `bool: AnyBitPattern` is not satisfied
//~| SPAN bool
}

// No assertion for a union: the fields' bit patterns overlap anyway.
#[derive(Clone, Copy, pelmeth::AnyBitPattern)]
union U {
    a: u32,
    b: bool,
}
