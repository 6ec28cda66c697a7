// No generic parameter of any kind, for structs and enums alike; a wrong
// representation is reported first.
#[derive(Clone, Copy, pelmeth::CheckedBitPattern)]
//~^ ERROR CheckedBitPattern cannot be derived for structs containing generic parameters
//~| SPAN pelmeth::CheckedBitPattern
#[repr(C)]
struct Ref<'a>(&'a u8);

#[derive(Clone, Copy, pelmeth::CheckedBitPattern)]
//~^ ERROR CheckedBitPattern cannot be derived for structs containing generic parameters
//~| SPAN pelmeth::CheckedBitPattern
#[repr(u8)]
enum E<T> {
    A(T),
}

#[derive(Clone, Copy, pelmeth::CheckedBitPattern)]
//~^ ERROR CheckedBitPattern derive requires the struct to be #[repr(C)] or #[repr(transparent)]
//~| SPAN pelmeth::CheckedBitPattern
struct NoRepr<T>(T);
