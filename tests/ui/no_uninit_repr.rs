// NoUninit's representation rule depends on the item kind.
#[derive(pelmeth::NoUninit)]
//~^ ERROR NoUninit requires the struct to be #[repr(C)] or #[repr(transparent)]
//~| SPAN pelmeth::NoUninit
struct NoRepr {
    a: u8,
}

// `packed` with any kind is enough for a struct.
#[derive(Clone, Copy, pelmeth::NoUninit)]
#[repr(packed)]
struct Packed {
    a: u8,
    b: u16,
}

#[derive(pelmeth::NoUninit)]
//~^ ERROR NoUninit requires an explicit repr annotation because `repr(Rust)` doesn't have a specified type layout
//~| SPAN pelmeth::NoUninit
enum Fields {
    A(u32),
    B,
}

// Empty parentheses make an enum with fields.
#[derive(pelmeth::NoUninit)]
//~^ ERROR NoUninit requires an explicit repr annotation because `repr(Rust)` doesn't have a specified type layout
//~| SPAN pelmeth::NoUninit
enum EmptyFields {
    A(),
    B,
}

#[derive(pelmeth::NoUninit)]
//~^ ERROR NoUninit requires the enum to be #[repr(C)] or #[repr(Int)]
//~| SPAN pelmeth::NoUninit
enum Fieldless {
    A,
    B,
}

#[derive(pelmeth::NoUninit)]
//~^ ERROR NoUninit requires the enum to be #[repr(C)] or #[repr(Int)]
//~| SPAN pelmeth::NoUninit
#[allow(conflicting_repr_hints)]
#[repr(C, u8)]
enum CInt {
    A,
    B,
}

#[derive(pelmeth::NoUninit)]
//~^ ERROR NoUninit requires the enum to be #[repr(C)] or #[repr(Int)]
//~| SPAN pelmeth::NoUninit
#[repr(transparent)]
enum Transparent {
    A,
}

#[derive(pelmeth::NoUninit)]
//~^ ERROR NoUninit can only be derived on enums and structs
//~| SPAN pelmeth::NoUninit
#[repr(C)]
union U {
    a: u32,
}

// A transparent enum with fields has no tag to measure its variants with.
#[derive(Clone, Copy, pelmeth::NoUninit)]
//~^ ERROR deriving this trait is not supported for #[repr(transparent)] enums
//~| SPAN pelmeth::NoUninit
#[repr(transparent)]
enum TransparentFields {
    A(u32),
}
