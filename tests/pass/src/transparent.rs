//! `TransparentWrapper`: the impl carries the item's own where clause only.

use core::marker::PhantomData;

use pelmeth::TransparentWrapper;

/// A unit of measure.
#[derive(Clone, Copy, Debug, PartialEq, TransparentWrapper)]
#[repr(transparent)]
pub struct Meters(pub f64);

/// A generic wrapper: `Wrap<T>` wraps `T` for every `T`.
#[derive(TransparentWrapper)]
#[repr(transparent)]
pub struct Wrap<T>(pub T);

/// The wrapped type named by the helper attribute, beside a zero-sized field.
#[derive(TransparentWrapper)]
#[repr(transparent)]
#[transparent(u16)]
pub struct Tagged<T> {
    /// inner
    pub inner: u16,
    /// tag
    pub tag: PhantomData<T>,
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn wraps_and_peels() {
        let m = Meters::wrap_ref(&2.5);
        assert_eq!(*m, Meters(2.5));
        assert_eq!(*Meters::peel_ref(&Meters(4.0)), 4.0);
        // No bound on `T`: a type that implements none of the library's traits.
        let w = Wrap::<String>::wrap(String::from("x"));
        assert_eq!(w.0, "x");
        assert!(implements!(Wrap<String>: pelmeth::TransparentWrapper<String>));
        let t = <Tagged<String> as TransparentWrapper<u16>>::wrap_ref(&7);
        assert_eq!(t.inner, 7);
        assert_eq!(*<Tagged<String> as TransparentWrapper<u16>>::peel_ref(t), 7);
        let owned = <Tagged<String> as TransparentWrapper<u16>>::wrap(9);
        assert_eq!(owned.inner, 9);
    }
}
