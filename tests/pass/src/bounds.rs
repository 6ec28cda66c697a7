//! `#[zeroable(bound = "...")]`: explicit bounds in place of the per-parameter
//! ones, plus one bound per field type.

use core::marker::PhantomData;

use pelmeth::Zeroable;

/// An empty bound string: only the field types are bounded, so any `T` works.
#[derive(Zeroable)]
#[zeroable(bound = "")]
pub struct Holder<T> {
    /// marker
    pub marker: PhantomData<T>,
}

/// An explicit bound beside the field bounds.
#[derive(Clone, Copy, Zeroable)]
#[zeroable(bound = "T: Copy,")]
pub struct Twice<T> {
    /// a
    pub a: T,
    /// b
    pub b: T,
}

/// Two attributes; their predicates come in attribute order.
#[derive(Zeroable)]
#[zeroable(bound = "T: Copy")]
#[zeroable(bound = "U: Default, 'a: 'a")]
pub struct Two<'a, T, U> {
    /// t
    pub t: T,
    /// u
    pub u: U,
    /// r
    pub r: PhantomData<&'a ()>,
}

/// A unit struct with an empty bound string gets a plain impl.
#[derive(Zeroable)]
#[zeroable(bound = "")]
pub struct Unit;

/// Field types that name no parameter still get their predicate.
#[derive(Zeroable)]
#[zeroable(bound = "")]
pub struct Fixed<T> {
    /// n
    pub n: u32,
    /// t
    pub t: PhantomData<fn() -> T>,
}

macro_rules! from_macro {
    ($name:ident) => {
        /// Made by a macro: the field type's `$crate` must survive the trip.
        #[derive(Zeroable)]
        #[zeroable(bound = "")]
        pub struct $name<T> {
            /// v
            pub v: $crate::markers::Vec3,
            /// t
            pub t: PhantomData<T>,
        }
    };
}
from_macro!(FromMacro);

#[cfg(test)]
mod tests {
    use super::*;
    use core::mem::MaybeUninit;
    use pelmeth::zeroed;

    #[test]
    fn explicit_bounds_replace_parameter_bounds() {
        // No `T: Zeroable`: a `String` parameter is fine behind PhantomData.
        assert!(implements!(Holder<String>: pelmeth::Zeroable));
        let _h: Holder<String> = zeroed();
        assert!(implements!(Fixed<Vec<u8>>: pelmeth::Zeroable));
        assert_eq!(zeroed::<Fixed<Vec<u8>>>().n, 0);
        let _u: Unit = zeroed();
        assert_eq!(zeroed::<FromMacro<String>>().v.z, 0.0);

        // The explicit predicate is enforced...
        assert!(implements!(Twice<u8>: pelmeth::Zeroable));
        assert!(!implements!(Twice<MaybeUninit<String>>: pelmeth::Zeroable));
        // ...and so are the field bounds.
        assert!(!implements!(Twice<&'static u8>: pelmeth::Zeroable));
        let t: Twice<i16> = zeroed();
        assert_eq!((t.a, t.b), (0, 0));

        assert!(implements!(Two<'static, u8, u16>: pelmeth::Zeroable));
        assert!(!implements!(Two<'static, MaybeUninit<String>, u16>: pelmeth::Zeroable));
        assert!(!implements!(Two<'static, u8, MaybeUninit<u8>>: pelmeth::Zeroable));
        let two: Two<'static, u8, u16> = zeroed();
        assert_eq!((two.t, two.u), (0, 0));
    }
}
