// As for Pod, generic items must be completely packed.
#[derive(pelmeth::NoUninit)]
#[repr(C, packed(2))]
struct S<T> {
//~^ ERROR NoUninit cannot be derived for non-transparent/non-packed types containing generic parameters because the padding requirements can't be verified for generic structs
//~| SPAN T
    a: T,
}

#[derive(pelmeth::NoUninit)]
#[repr(u8)]
enum E<T> {
//~^ ERROR NoUninit cannot be derived for non-transparent/non-packed types containing generic parameters because the padding requirements can't be verified for generic structs
//~| SPAN T
    A(T),
}

// The span covers the parameter's attributes and bounds.
#[derive(pelmeth::NoUninit)]
#[repr(C)]
struct Attributed<#[allow(dead_code)] T: Copy + 'static>(T);
//~^ ERROR NoUninit cannot be derived for non-transparent/non-packed types containing generic parameters because the padding requirements can't be verified for generic structs
//~| SPAN #[allow(dead_code)] T: Copy + 'static
