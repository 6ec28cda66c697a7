/// A wrapper.
#[repr(transparent)]
#[transparent(T)]
pub struct Wrap<T: ?Sized, U = ()>(::core::marker::PhantomData<U>, T);
