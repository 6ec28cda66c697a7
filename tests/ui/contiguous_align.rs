// `align` does not change the integer, but the enum no longer has the
// integer's size: the compiler refuses the conversion from it.
#[derive(Clone, Copy, pelmeth::Contiguous)]
//~^ ERROR cannot transmute between types of different sizes, or dependently-sized types
//~| SPAN pelmeth::Contiguous
#[repr(u8, align(2))]
pub enum E {
    A,
    B,
}
