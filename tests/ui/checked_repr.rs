// CheckedBitPattern's representation rule depends on the item kind.
#[derive(Clone, Copy, pelmeth::CheckedBitPattern)]
//~^ ERROR CheckedBitPattern derive requires the struct to be #[repr(C)] or #[repr(transparent)]
//~| SPAN pelmeth::CheckedBitPattern
struct NoRepr {
    a: u8,
}

#[derive(Clone, Copy, pelmeth::CheckedBitPattern)]
//~^ ERROR CheckedBitPattern derive requires the struct to be #[repr(C)] or #[repr(transparent)]
//~| SPAN pelmeth::CheckedBitPattern
#[repr(packed)]
struct PackedOnly {
    a: u8,
}

#[derive(Clone, Copy, pelmeth::CheckedBitPattern)]
//~^ ERROR CheckedBitPattern requires an explicit repr annotation because `repr(Rust)` doesn't have a specified type layout
//~| SPAN pelmeth::CheckedBitPattern
enum Fields {
    A(u8),
}

// Empty parentheses make an enum with fields.
#[derive(Clone, Copy, pelmeth::CheckedBitPattern)]
//~^ ERROR CheckedBitPattern requires an explicit repr annotation because `repr(Rust)` doesn't have a specified type layout
//~| SPAN pelmeth::CheckedBitPattern
enum EmptyFields {
    A(),
}

#[derive(Clone, Copy, pelmeth::CheckedBitPattern)]
//~^ ERROR CheckedBitPattern requires the enum to be #[repr(C)] or #[repr(Int)]
//~| SPAN pelmeth::CheckedBitPattern
#[allow(conflicting_repr_hints)]
#[repr(C, u8)]
enum CInt {
    A,
    B,
}

#[derive(Clone, Copy, pelmeth::CheckedBitPattern)]
//~^ ERROR CheckedBitPattern requires the enum to be #[repr(C)] or #[repr(Int)]
//~| SPAN pelmeth::CheckedBitPattern
#[repr(transparent)]
enum Transparent {
    A,
}

#[derive(Clone, Copy, pelmeth::CheckedBitPattern)]
//~^ ERROR CheckedBitPattern can only be derived on enums and structs
//~| SPAN pelmeth::CheckedBitPattern
#[repr(C)]
union U {
    a: u32,
}
