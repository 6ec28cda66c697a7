// Each field's type must be Pod itself; the compiler says so at its tokens.
#[derive(Clone, Copy, pelmeth::Pod)]
#[repr(C)]
struct Ref {
    r: &'static u8,
//~^ ERROR the trait bound `&'static u8: Pod` is not satisfied
//~| SPAN &'static u8
}
unsafe impl pelmeth::Zeroable for Ref {}

#[derive(Clone, Copy, pelmeth::Zeroable, pelmeth::Pod)]
#[repr(C)]
struct Flag(u8, bool);
//~^ ERROR the trait bound `bool: Pod` is not satisfied
//~| SPAN bool
