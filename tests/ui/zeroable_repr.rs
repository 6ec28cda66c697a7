// An enum needs an explicit `C` or integer representation; structs and
// unions take any, but a malformed or conflicting `repr` is still reported.
#[derive(pelmeth::Zeroable)]
//~^ ERROR Zeroable requires the enum to be an explicit #[repr(Int)] and/or #[repr(C)]
//~| SPAN pelmeth::Zeroable
enum NoRepr {
    A,
    B,
}

#[derive(pelmeth::Zeroable)]
//~^ ERROR Zeroable requires the enum to be an explicit #[repr(Int)] and/or #[repr(C)]
//~| SPAN pelmeth::Zeroable
#[repr(transparent)]
enum Transparent {
    A(u32),
}

#[derive(pelmeth::Zeroable)]
//~^ ERROR conflicting representation hints
//~| SPAN pelmeth::Zeroable
#[repr(C)]
#[repr(C)]
struct Conflict {
    a: u8,
}

// AnyBitPattern reads no representation at all.
#[derive(Clone, Copy, pelmeth::AnyBitPattern)]
#[repr(C)]
#[repr(C)]
struct NotRead {
    a: u8,
}
