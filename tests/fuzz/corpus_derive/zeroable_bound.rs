#[pelmeth(crate = "renamed")]
#[zeroable(bound = "T: Copy, 'a: 'static")]
struct Zeroed<'a, T: ?Sized> { a: &'a [u8], t: ::core::mem::ManuallyDrop<T> }
