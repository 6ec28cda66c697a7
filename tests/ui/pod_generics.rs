// Padding cannot be verified for a generic item unless it is completely
// packed; the error spans the first generic parameter whatever its kind,
// and comes before the item kind is looked at.
#[derive(pelmeth::Pod)]
#[repr(C)]
struct Bounded<T: Copy, U>(T, U);
//~^ ERROR Pod cannot be derived for non-transparent/non-packed types containing generic parameters because the padding requirements can't be verified for generic structs
//~| SPAN T: Copy

#[derive(pelmeth::Pod)]
#[repr(C)]
struct Lifetime<'a> {
//~^ ERROR Pod cannot be derived for non-transparent/non-packed types containing generic parameters because the padding requirements can't be verified for generic structs
//~| SPAN 'a
    r: &'a u8,
}

#[derive(pelmeth::Pod)]
#[repr(C)]
struct Const<const N: usize> {
//~^ ERROR Pod cannot be derived for non-transparent/non-packed types containing generic parameters because the padding requirements can't be verified for generic structs
//~| SPAN const N: usize
    a: [u8; N],
}

#[derive(pelmeth::Pod)]
#[repr(C, packed(2))]
struct Packed2<T> {
//~^ ERROR Pod cannot be derived for non-transparent/non-packed types containing generic parameters because the padding requirements can't be verified for generic structs
//~| SPAN T
    a: T,
}

#[derive(pelmeth::Pod)]
#[repr(C)]
enum E<T> {
//~^ ERROR Pod cannot be derived for non-transparent/non-packed types containing generic parameters because the padding requirements can't be verified for generic structs
//~| SPAN T
    A(T),
}

// The span covers the parameter's bounds and default too.
#[derive(pelmeth::Pod)]
#[repr(C)]
struct Default<T: Copy = u8>(T);
//~^ ERROR Pod cannot be derived for non-transparent/non-packed types containing generic parameters because the padding requirements can't be verified for generic structs
//~| SPAN T: Copy = u8
