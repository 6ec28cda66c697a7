#[pelmeth(crate = "my_lib::reexports")]
#[zeroable(bound = "T: Copy, 'a: 'b")]
#[transparent(T)]
#[cfg_attr(feature = "x", derive(Debug))]
#[path::to::attr = 1 + 2]
#[allow(r#unused)]
pub struct A<T> { #[doc(hidden)] x: T }
