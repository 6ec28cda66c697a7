// The fields beside the wrapped one must be Zeroable; the compiler says so
// at their tokens.
pub struct Marker;

#[derive(pelmeth::TransparentWrapper)]
#[repr(transparent)]
#[transparent(u32)]
struct W {
    inner: u32,
    marker: Marker,
//~^ ERROR the trait bound `Marker: Zeroable` is not satisfied
//~| SPAN Marker
}
