//! Types that derive the library's traits in every shape the derives accept,
//! with run-time checks beside them. Everything is public and documented and
//! the crate denies warnings, so generated code that trips a default lint, or
//! leaves a public item undocumented, fails the build.

#![deny(warnings)]
#![deny(missing_docs)]

/// Whether a type implements a trait, decided where the type is concrete:
/// `implements!(Type: Trait)`. Lets a test see that a derive added a bound.
#[macro_export]
macro_rules! implements {
    ($ty:ty: $tr:path) => {{
        struct Probe<T: ?Sized>(::core::marker::PhantomData<T>);
        // Only one of the two answers; the other trait stays unused.
        #[allow(dead_code)]
        trait Yes {
            fn answer(&self) -> bool {
                true
            }
        }
        impl<T: ?Sized + $tr> Yes for Probe<T> {}
        #[allow(dead_code)]
        trait No {
            fn answer(&self) -> bool {
                false
            }
        }
        impl<T: ?Sized> No for &Probe<T> {}
        (&Probe::<$ty>(::core::marker::PhantomData)).answer()
    }};
}

pub mod bounds;
pub mod byte_eq_hash;
pub mod checked;
pub mod crate_path;
pub mod macros;
pub mod markers;
pub mod transparent;
