// TransparentWrapper takes structs in `repr(transparent)`, and it must be
// able to tell which field is wrapped.
#[derive(pelmeth::TransparentWrapper)]
//~^ ERROR deriving this trait is only supported for structs
//~| SPAN pelmeth::TransparentWrapper
#[repr(transparent)]
#[transparent(u32)]
enum E {
    A(u32),
}

#[derive(pelmeth::TransparentWrapper)]
//~^ ERROR deriving this trait is only supported for structs
//~| SPAN pelmeth::TransparentWrapper
#[transparent(u32)]
union U {
    a: u32,
}

pub struct Tag;

#[derive(pelmeth::TransparentWrapper)]
//~^ ERROR when deriving TransparentWrapper for a struct with more than one field, you need to specify the transparent field using #[transparent(T)]
//~| SPAN pelmeth::TransparentWrapper
#[repr(transparent)]
struct Two(u32, Tag);

#[derive(pelmeth::TransparentWrapper)]
//~^ ERROR when deriving TransparentWrapper for a struct with more than one field, you need to specify the transparent field using #[transparent(T)]
//~| SPAN pelmeth::TransparentWrapper
#[repr(transparent)]
struct Unit;

// An attribute that gives no type is passed over.
#[derive(pelmeth::TransparentWrapper)]
//~^ ERROR when deriving TransparentWrapper for a struct with more than one field, you need to specify the transparent field using #[transparent(T)]
//~| SPAN pelmeth::TransparentWrapper
#[repr(transparent)]
#[transparent]
#[transparent()]
struct Skipped(u32, Tag);

#[derive(pelmeth::TransparentWrapper)]
//~^ ERROR TransparentWrapper requires the struct to be #[repr(transparent)]
//~| SPAN pelmeth::TransparentWrapper
#[repr(C)]
struct NotTransparent(u32);
