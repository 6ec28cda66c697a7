// The crate path is read before any rule of the trait (here: the missing repr).
#[derive(pelmeth::Pod)]
//~^ ERROR Expected pelmeth `crate` attribute to be a string: `crate = "..."`
#[pelmeth(crate = 5)]
#[derive(Clone, Copy)]
struct S {
    a: u8,
}
