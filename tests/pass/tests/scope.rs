//! Generated code names everything by absolute paths, so it compiles in a
//! module whose own names shadow the prelude's and the primitive types, and in
//! a module without the prelude at all. One table of items, every derive and
//! every shape with its own generated code, is expanded into both.

#![deny(warnings)]

macro_rules! items {
    () => {
        use ::pelmeth::{
            AnyBitPattern, ByteEq, ByteHash, CheckedBitPattern, Contiguous, NoUninit, Pod,
            TransparentWrapper, Zeroable,
        };

        #[derive(::core::clone::Clone, ::core::marker::Copy, Pod, Zeroable, ByteEq, ByteHash)]
        #[repr(C)]
        pub struct Plain {
            pub a: ::core::primitive::u16,
            pub b: ::core::primitive::u16,
        }

        #[derive(::core::clone::Clone, ::core::marker::Copy, AnyBitPattern)]
        #[repr(C)]
        pub struct Any(pub ::core::primitive::u32);

        #[derive(::core::clone::Clone, ::core::marker::Copy, Zeroable, NoUninit)]
        #[repr(u8)]
        pub enum Tagged {
            Off(::core::primitive::u8),
            On(::core::primitive::u8),
        }

        #[derive(
            ::core::clone::Clone,
            ::core::marker::Copy,
            ::core::cmp::PartialEq,
            ::core::fmt::Debug,
            CheckedBitPattern,
        )]
        #[repr(C)]
        pub struct Flag {
            pub on: ::core::primitive::bool,
        }

        // A range of tags, a set of tags, and a C tag.
        #[derive(
            ::core::clone::Clone,
            ::core::marker::Copy,
            ::core::cmp::PartialEq,
            ::core::fmt::Debug,
            CheckedBitPattern,
            Contiguous,
        )]
        #[repr(u8)]
        pub enum Range {
            A = 1,
            B,
        }

        #[derive(
            ::core::clone::Clone,
            ::core::marker::Copy,
            ::core::cmp::PartialEq,
            ::core::fmt::Debug,
            CheckedBitPattern,
        )]
        #[repr(u8)]
        pub enum Gaps {
            A = 1,
            B = 4,
        }

        #[derive(
            ::core::clone::Clone,
            ::core::marker::Copy,
            ::core::cmp::PartialEq,
            ::core::fmt::Debug,
            CheckedBitPattern,
            NoUninit,
        )]
        #[repr(C)]
        pub enum Cee {
            A,
            B,
        }

        #[derive(
            ::core::clone::Clone,
            ::core::marker::Copy,
            ::core::cmp::PartialEq,
            ::core::fmt::Debug,
            CheckedBitPattern,
        )]
        #[repr(u8)]
        pub enum WithFields {
            A(::core::primitive::bool),
            B { x: ::core::primitive::u8 },
        }

        #[derive(
            ::core::clone::Clone,
            ::core::marker::Copy,
            ::core::cmp::PartialEq,
            ::core::fmt::Debug,
            CheckedBitPattern,
        )]
        #[repr(C, u8)]
        pub enum CWithFields {
            A(::core::primitive::bool),
            B,
        }

        #[derive(
            ::core::clone::Clone,
            ::core::marker::Copy,
            ::core::cmp::PartialEq,
            ::core::fmt::Debug,
            CheckedBitPattern,
        )]
        #[repr(transparent)]
        pub enum Lone {
            Only(::core::primitive::bool),
        }

        #[derive(TransparentWrapper)]
        #[repr(transparent)]
        pub struct Wrap(pub ::core::primitive::u32);

        /// Every item in use, the generated methods included.
        pub fn run() {
            use ::core::option::Option::{None, Some};
            use ::pelmeth::{bytes_of, checked_from_bytes, zeroed};
            let plain = Plain { a: 1, b: 2 };
            ::core::assert!(::core::cmp::PartialEq::eq(&plain, &Plain { a: 1, b: 2 }));
            ::core::assert!(!::core::cmp::PartialEq::eq(&plain, &zeroed()));
            let mut hasher = ::std::collections::hash_map::DefaultHasher::new();
            ::core::hash::Hash::hash(&plain, &mut hasher);
            ::core::assert_eq!(zeroed::<Any>().0, 0);
            for tagged in [Tagged::Off(0), Tagged::On(3)] {
                let (Tagged::Off(n) | Tagged::On(n)) = tagged;
                ::core::assert_eq!(bytes_of(&tagged)[1], n);
            }
            ::core::assert_eq!(bytes_of(&zeroed::<Tagged>()), &[0, 0]);
            ::core::assert_eq!(checked_from_bytes::<Flag>(&[1]), Some(Flag { on: true }));
            ::core::assert_eq!(checked_from_bytes::<Flag>(&[2]), None);
            ::core::assert_eq!(checked_from_bytes::<Range>(&[1]), Some(Range::A));
            ::core::assert_eq!(checked_from_bytes::<Range>(&[3]), None);
            ::core::assert_eq!(checked_from_bytes::<Gaps>(&[4]), Some(Gaps::B));
            ::core::assert_eq!(checked_from_bytes::<Gaps>(&[2]), None);
            for cee in [Cee::A, Cee::B] {
                ::core::assert_eq!(checked_from_bytes::<Cee>(bytes_of(&cee)), Some(cee));
            }
            ::core::assert_eq!(checked_from_bytes::<Gaps>(&[1]), Some(Gaps::A));
            ::core::assert_eq!(
                checked_from_bytes::<WithFields>(&[1, 7]),
                Some(WithFields::B { x: 7 })
            );
            ::core::assert_eq!(
                checked_from_bytes::<WithFields>(&[0, 1]),
                Some(WithFields::A(true))
            );
            ::core::assert_eq!(checked_from_bytes::<WithFields>(&[0, 2]), None);
            ::core::assert_eq!(
                checked_from_bytes::<CWithFields>(&[0, 1]),
                Some(CWithFields::A(true))
            );
            ::core::assert_eq!(
                checked_from_bytes::<CWithFields>(&[1, 0]),
                Some(CWithFields::B)
            );
            ::core::assert_eq!(checked_from_bytes::<Lone>(&[1]), Some(Lone::Only(true)));
            ::core::assert_eq!(checked_from_bytes::<Lone>(&[2]), None);
            ::core::assert_eq!(
                <Wrap as TransparentWrapper<::core::primitive::u32>>::wrap(5).0,
                5
            );
            ::core::assert_eq!(Range::from_integer(2), Some(Range::B));
            ::core::assert_eq!(Range::from_integer(3), None);
            ::core::assert_eq!(Range::from_integer(0), None);
            ::core::assert_eq!(Range::B.into_integer(), 2);
            ::core::assert_eq!(<Range as Contiguous>::MIN_VALUE, 1);
        }
    };
}

/// The prelude's names, the primitive types and the crates' names, all
/// meaning something else here.
mod shadowed {
    #![allow(non_camel_case_types)]

    #[allow(dead_code)]
    pub enum Option<T> {
        Some(T),
        None,
    }
    // A glob import, as a user's `use their::prelude::*` would bring them.
    #[allow(unused_imports)]
    use self::Option::*;

    #[allow(dead_code)]
    pub struct bool;
    #[allow(dead_code)]
    pub struct u8;
    #[allow(dead_code)]
    pub struct u16;
    #[allow(dead_code)]
    pub struct u32;
    #[allow(dead_code)]
    pub struct usize;

    #[allow(dead_code)]
    pub trait Clone {}
    #[allow(dead_code)]
    pub trait Copy {}
    #[allow(dead_code)]
    pub trait PartialEq {}
    #[allow(dead_code)]
    pub trait Debug {}

    #[allow(dead_code)]
    mod core {}
    #[allow(dead_code)]
    mod pelmeth {}

    #[allow(unused_macros)]
    macro_rules! assert {
        ($($t:tt)*) => {
            ::core::compile_error!("the module's own assert")
        };
    }
    #[allow(unused_macros)]
    macro_rules! matches {
        ($($t:tt)*) => {
            ::core::compile_error!("the module's own matches")
        };
    }

    items!();
}

#[no_implicit_prelude]
mod bare {
    items!();
}

#[test]
fn shadowing_names_break_nothing() {
    shadowed::run();
}

#[test]
fn no_prelude_breaks_nothing() {
    bare::run();
}
