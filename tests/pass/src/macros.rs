//! Items written by `macro_rules!`: fragments reach the derives wrapped in
//! invisible groups (lifetimes, types, paths, metas, literals, expressions)
//! and read as the same tokens written out. (Bounds stand in where clauses:
//! the derives' checks repeat inline ones there, which clippy reports.)

use core::marker::PhantomData;

/// A trait for `dyn` types in the items below.
pub trait Shape {}

macro_rules! with_lifetime {
    ($l:lifetime) => {
        /// A lifetime parameter, its bounds and its uses, all from `$l`.
        #[derive(Clone, Copy, pelmeth::Zeroable, pelmeth::TransparentWrapper)]
        #[repr(transparent)]
        #[transparent(PhantomData<&$l T>)]
        pub struct Borrowed<$l, T>(pub PhantomData<&$l T>)
        where
            T: $l,
            $l: $l;

        /// A lifetime in a binder, a reference and a function pointer.
        #[derive(Clone, Copy, pelmeth::Zeroable)]
        pub struct Binder<$l, T>
        where
            T: ?Sized + $l,
            for<'x> fn(&'x &$l u8): Copy,
        {
            /// marker
            pub marker: PhantomData<(&$l T, fn(&$l u8) -> &$l u8, &$l (dyn Shape + $l))>,
        }
    };
}
with_lifetime!('a);

macro_rules! with_repr {
    ($t:ty, $m:meta, $p:literal, $n:literal, $e:expr) => {
        /// `#[repr($t)]` with a type fragment.
        #[derive(Clone, Copy, Debug, PartialEq, pelmeth::NoUninit, pelmeth::Contiguous)]
        #[repr($t)]
        pub enum ByType {
            /// a
            A = 1,
            /// b
            B,
        }

        /// `#[repr($m)]` with a meta fragment, on an enum with fields.
        #[derive(Clone, Copy, pelmeth::CheckedBitPattern, pelmeth::NoUninit)]
        #[repr($m)]
        #[allow(dead_code)] // crate-private: companions of public ones lack docs
        pub(crate) enum ByMeta {
            /// a
            A(u8),
            /// b
            B(u8),
        }

        /// A fragment beside a written kind, and literals in `packed`/`align`.
        #[derive(Clone, Copy, pelmeth::CheckedBitPattern)]
        #[repr(C, $t)]
        #[allow(dead_code)]
        pub(crate) enum Mixed {
            /// a
            A(u8),
        }

        /// `packed($p)`.
        #[derive(Clone, Copy, pelmeth::Zeroable, pelmeth::Pod)]
        #[repr(C, packed($p))]
        pub struct Packed {
            /// a
            pub a: u8,
            /// b
            pub b: u16,
        }

        /// `align($n)`, and an expression fragment as array length and const
        /// default.
        #[derive(Clone, Copy, pelmeth::Zeroable)]
        #[repr(align($n))]
        pub struct Aligned<const N: usize = $e> {
            /// a
            pub a: [u8; $e],
        }
    };
}
with_repr!(u8, u8, 1, 2, 3);

macro_rules! with_bound {
    ($b:literal, $x:expr, $c:literal) => {
        /// `#[zeroable(bound = $b)]` with a literal fragment.
        #[derive(pelmeth::Zeroable)]
        #[zeroable(bound = $b)]
        pub struct ByLiteral<T> {
            /// a
            pub a: PhantomData<T>,
        }

        /// The same with an expression fragment.
        #[derive(pelmeth::Zeroable)]
        #[zeroable(bound = $x)]
        pub struct ByExpr<T> {
            /// a
            pub a: PhantomData<T>,
        }

        /// The crate path as a literal fragment.
        #[derive(Clone, Copy, pelmeth::Zeroable, pelmeth::Pod)]
        #[pelmeth(crate = $c)]
        #[repr(C)]
        pub struct ByCrate {
            /// a
            pub a: u32,
        }
    };
}
with_bound!("T: Copy", "T: Copy", "pelmeth");

/// Module for a restricted visibility.
pub mod restricted {
    macro_rules! with_paths {
        ($v:vis, $p:path, $q:path, $b:path, $i:ident, $t:ty) => {
            /// A visibility, `pub(in $p)`, `?$q` and bounds from fragments.
            #[derive(Clone, Copy, pelmeth::Zeroable)]
            $v struct Paths<T, U = u8>
            where
                T: ?$q + Copy,
                U: Copy + $b,
            {
                /// a
                pub(in $p) $i: ::core::marker::PhantomData<(*const T, U)>,
                /// b
                $v b: $t,
            }
        };
    }
    with_paths!(pub, crate::macros, Sized, Copy, a, u16);
}

#[cfg(test)]
mod tests {
    use super::*;
    use pelmeth::{Contiguous, Pod, Zeroable};

    #[test]
    fn fragments_read_as_written() {
        assert_eq!(ByType::from_integer(2), Some(ByType::B));
        assert_eq!(core::mem::size_of::<ByType>(), 1);
        assert_eq!(core::mem::align_of::<Aligned>(), 2);
        assert_eq!(core::mem::size_of::<Packed>(), 3);
        assert!(implements!(ByLiteral<u8>: Zeroable));
        assert!(!implements!(ByLiteral<String>: Zeroable));
        assert!(implements!(ByExpr<u8>: Zeroable));
        assert!(implements!(ByCrate: Pod));
        assert!(implements!(Borrowed<'static, u8>: Zeroable));
    }
}
