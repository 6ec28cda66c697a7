// Every variant's fields must be NoUninit; the tag fills the space before
// the reference, so only the field check fails.
#[derive(Clone, Copy, pelmeth::NoUninit)]
#[repr(u64)]
enum E {
    A(u64),
    B(&'static u8),
//~^ ERROR the trait bound `&'static u8: NoUninit` is not satisfied
//~| SPAN &'static u8
}
