//! Derive macros for the `pelmeth` byte-casting library.
//!
//! The rules live in a C++ core; this crate only moves tokens between the
//! compiler and the core (see `tokens`) over a small C ABI (see `ffi`).

extern crate proc_macro;

mod ffi;
mod tokens;

use proc_macro::TokenStream;

/// The derives in the order of the core's table.
#[derive(Clone, Copy)]
enum Derive {
    Pod = 0,
    AnyBitPattern = 1,
    Zeroable = 2,
    NoUninit = 3,
    CheckedBitPattern = 4,
    TransparentWrapper = 5,
    Contiguous = 6,
    ByteEq = 7,
    ByteHash = 8,
}

fn run(derive: Derive, input: TokenStream) -> TokenStream {
    let input = tokens::flatten(input);
    let pool = input.pool.as_bytes();
    match ffi::expand(derive as u32, &input.records, pool) {
        Ok(out) => tokens::rebuild(&input, &out),
        // A state that the core's own checks exclude: fail the derive with the
        // core's message as the panic text.
        Err(message) => panic!("{}", message),
    }
}

/// Derives `Pod`: every bit pattern is valid and the type has no padding, so
/// values can be viewed as bytes and built from bytes.
#[proc_macro_derive(Pod, attributes(pelmeth))]
pub fn derive_pod(input: TokenStream) -> TokenStream {
    run(Derive::Pod, input)
}

/// Derives `AnyBitPattern` (and with it `Zeroable`): every bit pattern is a
/// valid value, padding allowed.
#[proc_macro_derive(AnyBitPattern, attributes(pelmeth))]
pub fn derive_anybitpattern(input: TokenStream) -> TokenStream {
    run(Derive::AnyBitPattern, input)
}

/// Derives `Zeroable`: the all-zero bit pattern is a valid value.
/// `#[zeroable(bound = "...")]` replaces the per-parameter bounds with the
/// given where-predicates plus one bound per field type.
#[proc_macro_derive(Zeroable, attributes(pelmeth, zeroable))]
pub fn derive_zeroable(input: TokenStream) -> TokenStream {
    run(Derive::Zeroable, input)
}

/// Derives `NoUninit`: the type holds no padding or uninitialised bytes, so
/// values can be viewed as bytes.
#[proc_macro_derive(NoUninit, attributes(pelmeth))]
pub fn derive_no_uninit(input: TokenStream) -> TokenStream {
    run(Derive::NoUninit, input)
}

/// Derives `CheckedBitPattern`: a companion `Bits` type that any bit pattern
/// fits, and a check that tells which bit patterns are valid values.
///
/// The companion types derive `CheckedBitPattern` themselves and carry the
/// item's `#[pelmeth(crate = "...")]`, so this derive admits that attribute.
#[proc_macro_derive(CheckedBitPattern, attributes(pelmeth))]
pub fn derive_maybe_pod(input: TokenStream) -> TokenStream {
    run(Derive::CheckedBitPattern, input)
}

/// Derives `TransparentWrapper` for a `#[repr(transparent)]` type; the wrapped
/// field's type is chosen with `#[transparent(Type)]` when there are several.
#[proc_macro_derive(TransparentWrapper, attributes(pelmeth, transparent))]
pub fn derive_transparent(input: TokenStream) -> TokenStream {
    run(Derive::TransparentWrapper, input)
}

/// Derives `Contiguous` for a fieldless enum whose discriminants form one
/// unbroken integer range.
#[proc_macro_derive(Contiguous)]
pub fn derive_contiguous(input: TokenStream) -> TokenStream {
    run(Derive::Contiguous, input)
}

/// Derives `PartialEq` and `Eq` by comparing the values' bytes.
#[proc_macro_derive(ByteEq)]
pub fn derive_byte_eq(input: TokenStream) -> TokenStream {
    run(Derive::ByteEq, input)
}

/// Derives `Hash` by hashing the value's bytes.
#[proc_macro_derive(ByteHash)]
pub fn derive_byte_hash(input: TokenStream) -> TokenStream {
    run(Derive::ByteHash, input)
}
