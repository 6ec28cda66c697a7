// A type substituted by `macro_rules!` is matched through its invisible
// delimiters, in the attribute and in the fields alike: `Twice` has two
// fields of the wrapped type.
#[derive(Clone, Copy, pelmeth::Zeroable)]
pub struct Marker;

macro_rules! wrapper {
    ($name:ident, $t:ty, $($other:ty),*) => {
        #[derive(pelmeth::TransparentWrapper)]
        //~^ ERROR TransparentWrapper must have one field of the wrapped type. The type given in `#[transparent(Type)]` must match tokenwise with the type in the struct definition, not just be the same type. You may be able to use a type alias to work around this limitation.
        //~| SPAN pelmeth::TransparentWrapper
        #[repr(transparent)]
        #[transparent($t)]
        pub struct $name($t, $($other),*);
    };
}
wrapper!(One, u32, core::marker::PhantomData<u8>);
wrapper!(Twice, Marker, Marker);
