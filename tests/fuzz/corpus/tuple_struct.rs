#[repr(transparent)]
pub(crate) struct Wrapper<T: ?Sized>(pub T, ::core::marker::PhantomData<*const u8>);
