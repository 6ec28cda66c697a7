// The derive cannot see sizes; the compiler proves the absence of padding.
#[derive(Clone, Copy, pelmeth::Zeroable, pelmeth::Pod)]
//~^ ERROR evaluation panicked: derive(Pod) was applied to a type with padding
//~| SPAN pelmeth::Pod
#[repr(C)]
struct Gap {
    a: u8,
    b: u16,
}

#[derive(Clone, Copy, pelmeth::Zeroable, pelmeth::Pod)]
//~^ ERROR evaluation panicked: derive(Pod) was applied to a type with padding
//~| SPAN pelmeth::Pod
#[repr(C, align(8))]
struct Aligned {
    a: u8,
}
