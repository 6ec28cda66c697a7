// Only fieldless enums: the error covers the whole item, its attributes
// included.
#[derive(Clone, Copy, pelmeth::Contiguous)]
#[repr(u8)]
enum E {
    A(),
    B,
}
//~^^^^^ ERROR Only fieldless enums are supported
//~| SPAN #[repr(u8)]\nenum E {\n    A(),\n    B,\n}
