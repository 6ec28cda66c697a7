// Attributes that merely look alike are not read; helper attributes on fields
// are ignored; the raw forms `r#pelmeth` and `r#zeroable` are other
// attributes to the derives. No error expected.
#[derive(pelmeth::Zeroable)]
#[zeroable(bound = "")]
#[r#zeroable]
#[r#pelmeth(crate)]
#[allow(dead_code)]
pub struct S<T> {
    #[zeroable(bound = "not a predicate")]
    pub a: core::marker::PhantomData<T>,
}

#[derive(Clone, Copy, pelmeth::Pod, pelmeth::Zeroable)]
#[repr(C)]
pub struct P {
    #[pelmeth(crate = "nonsense path")]
    pub a: u16,
}
