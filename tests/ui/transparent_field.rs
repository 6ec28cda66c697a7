// The wrapped type is matched against the field types token by token.
#[derive(Clone, Copy, pelmeth::Zeroable)]
pub struct Z;

#[derive(pelmeth::TransparentWrapper)]
//~^ ERROR TransparentWrapper must have one field of the wrapped type. The type given in `#[transparent(Type)]` must match tokenwise with the type in the struct definition, not just be the same type. You may be able to use a type alias to work around this limitation.
//~| SPAN pelmeth::TransparentWrapper
#[repr(transparent)]
#[transparent(Z)]
struct Twice(Z, Z);

#[derive(pelmeth::TransparentWrapper)]
//~^ ERROR TransparentWrapper must have one field of the wrapped type
//~| SPAN pelmeth::TransparentWrapper
#[repr(transparent)]
#[transparent(u64)]
struct Other(u32);

#[derive(pelmeth::TransparentWrapper)]
//~^ ERROR TransparentWrapper must have one field of the wrapped type
//~| SPAN pelmeth::TransparentWrapper
#[repr(transparent)]
#[transparent(u32)]
struct Spelled(core::primitive::u32);
