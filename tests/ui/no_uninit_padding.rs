// Each variant, measured with the discriminant, must fill the whole enum:
// `A` leaves three bytes of padding, `B` one.
#[derive(Clone, Copy, pelmeth::NoUninit)]
//~^ ERROR evaluation panicked: derive(NoUninit) was applied to a type with padding
//~| SPAN pelmeth::NoUninit
//~^^^ ERROR evaluation panicked: derive(NoUninit) was applied to a type with padding
//~| SPAN pelmeth::NoUninit
#[repr(u8)]
enum E {
    A(u8),
    B(u16),
}

#[derive(Clone, Copy, pelmeth::NoUninit)]
//~^ ERROR evaluation panicked: derive(NoUninit) was applied to a type with padding
//~| SPAN pelmeth::NoUninit
#[repr(C)]
struct S {
    a: u8,
    b: u16,
}

// `packed(N)` other than 1 still gets the assertion.
#[derive(Clone, Copy, pelmeth::NoUninit)]
//~^ ERROR evaluation panicked: derive(NoUninit) was applied to a type with padding
//~| SPAN pelmeth::NoUninit
#[repr(C, packed(4))]
struct P {
    a: u8,
    b: u16,
}
