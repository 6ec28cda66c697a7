//! A small byte-casting library: marker traits that say which bit patterns a
//! type may hold, and safe casts between values and bytes built on them.
//!
//! The traits are `unsafe` to implement; the derives of `pelmeth-derive`
//! implement them after checking what a macro can check and asking the
//! compiler to prove the rest.

#![no_std]
#![deny(missing_docs)]

use core::marker::PhantomData;
use core::mem::{align_of, size_of, size_of_val};

pub use pelmeth_derive::{
    AnyBitPattern, ByteEq, ByteHash, CheckedBitPattern, Contiguous, NoUninit, Pod,
    TransparentWrapper, Zeroable,
};

/// The all-zero bit pattern is a valid value of the type.
///
/// # Safety
/// Every byte of the type may be zero at once, and that is a valid value.
pub unsafe trait Zeroable: Sized {
    /// The all-zero value.
    fn zeroed() -> Self {
        // SAFETY: the trait's contract.
        unsafe { core::mem::zeroed() }
    }
}

/// Plain old data: any bit pattern is valid and there are no padding bytes.
///
/// # Safety
/// The type has no padding or uninitialised bytes, every bit pattern is a
/// valid value, and it holds no pointers whose validity matters.
pub unsafe trait Pod: Zeroable + Copy + 'static {}

/// Any bit pattern is a valid value; the type may have padding.
///
/// # Safety
/// Every bit pattern, padding bytes included, is a valid value.
pub unsafe trait AnyBitPattern: Zeroable + Copy + 'static {}

/// The type holds no uninitialised bytes, so its values can be read as bytes.
///
/// # Safety
/// No value of the type contains padding or uninitialised bytes.
pub unsafe trait NoUninit: Copy + 'static {}

/// Only some bit patterns are valid values, and `Bits` can hold any of them.
///
/// # Safety
/// `Bits` has the size and alignment of `Self`, and every `Bits` value for
/// which `is_valid_bit_pattern` returns true is a valid value of `Self`.
pub unsafe trait CheckedBitPattern: Copy {
    /// A type of the same layout that accepts every bit pattern.
    type Bits: AnyBitPattern;
    /// Whether `bits` is also a valid value of `Self`.
    fn is_valid_bit_pattern(bits: &Self::Bits) -> bool;
}

/// `Self` is a `#[repr(transparent)]` wrapper of `Inner`.
///
/// # Safety
/// `Self` has the layout of `Inner`, and converting between them in either
/// direction is sound.
pub unsafe trait TransparentWrapper<Inner: ?Sized> {
    /// Wraps a value.
    fn wrap(inner: Inner) -> Self
    where
        Self: Sized,
        Inner: Sized,
    {
        assert_eq!(size_of::<Inner>(), size_of::<Self>());
        let inner = core::mem::ManuallyDrop::new(inner);
        // SAFETY: the trait's contract; sizes checked above.
        unsafe { core::mem::transmute_copy(&*inner) }
    }

    /// Views a reference to the inner type as a reference to the wrapper.
    fn wrap_ref(inner: &Inner) -> &Self
    where
        Self: Sized,
        Inner: Sized,
    {
        // SAFETY: the trait's contract: same layout, so same size and alignment.
        unsafe { &*(inner as *const Inner).cast::<Self>() }
    }

    /// Views a reference to the wrapper as a reference to the inner type.
    fn peel_ref(outer: &Self) -> &Inner
    where
        Self: Sized,
        Inner: Sized,
    {
        // SAFETY: as for `wrap_ref`.
        unsafe { &*(outer as *const Self).cast::<Inner>() }
    }
}

/// A fieldless enum (or other type) whose values are exactly the integers
/// from `MIN_VALUE` to `MAX_VALUE` of `Int`, with `Int`'s layout.
///
/// # Safety
/// `Self` has the size and alignment of `Int`, and the values of `Self` are
/// exactly the integers of the range, with the same bits.
pub unsafe trait Contiguous: Copy + 'static {
    /// The integer with the same layout.
    type Int: Copy + Ord;
    /// The largest value's integer.
    const MAX_VALUE: Self::Int;
    /// The smallest value's integer.
    const MIN_VALUE: Self::Int;

    /// The value whose integer is `value`, when there is one.
    fn from_integer(value: Self::Int) -> Option<Self> {
        assert_eq!(size_of::<Self>(), size_of::<Self::Int>());
        if Self::MIN_VALUE <= value && value <= Self::MAX_VALUE {
            // SAFETY: the trait's contract: every integer of the range is a value.
            Some(unsafe { core::mem::transmute_copy(&value) })
        } else {
            None
        }
    }

    /// The value's integer.
    fn into_integer(self) -> Self::Int {
        assert_eq!(size_of::<Self>(), size_of::<Self::Int>());
        // SAFETY: the trait's contract: same layout.
        unsafe { core::mem::transmute_copy(&self) }
    }
}

// Plain old data implies the weaker traits.
unsafe impl<T: Pod> AnyBitPattern for T {}
unsafe impl<T: Pod> NoUninit for T {}
unsafe impl<T: AnyBitPattern> CheckedBitPattern for T {
    type Bits = T;
    #[inline]
    fn is_valid_bit_pattern(_bits: &T) -> bool {
        true
    }
}

macro_rules! impl_pod {
    ($($t:ty),*) => {$(
        unsafe impl Zeroable for $t {}
        unsafe impl Pod for $t {}
    )*};
}
impl_pod!(
    u8,
    u16,
    u32,
    u64,
    u128,
    usize,
    i8,
    i16,
    i32,
    i64,
    i128,
    isize,
    f32,
    f64,
    ()
);

unsafe impl<T: Zeroable, const N: usize> Zeroable for [T; N] {}
unsafe impl<T: Pod, const N: usize> Pod for [T; N] {}
unsafe impl<T: ?Sized> Zeroable for PhantomData<T> {}
unsafe impl<T: ?Sized + 'static> Pod for PhantomData<T> {}
unsafe impl<T> Zeroable for core::mem::MaybeUninit<T> {}
unsafe impl<T: Zeroable> Zeroable for core::num::Wrapping<T> {}
unsafe impl<T: Pod> Pod for core::num::Wrapping<T> {}
unsafe impl<T> Zeroable for *const T {}
unsafe impl<T> Zeroable for *mut T {}

unsafe impl Zeroable for bool {}
unsafe impl NoUninit for bool {}
unsafe impl CheckedBitPattern for bool {
    type Bits = u8;
    #[inline]
    fn is_valid_bit_pattern(bits: &u8) -> bool {
        *bits <= 1
    }
}

unsafe impl Zeroable for char {}
unsafe impl NoUninit for char {}
unsafe impl CheckedBitPattern for char {
    type Bits = u32;
    #[inline]
    fn is_valid_bit_pattern(bits: &u32) -> bool {
        char::from_u32(*bits).is_some()
    }
}

/// Support items that generated code names.
pub mod derive {
    /// Maps a byte array to the unsigned integer of the same size; the
    /// generated code uses it to name an enum's tag type.
    ///
    /// # Safety
    /// `Integer` has exactly the size of `Self`.
    pub unsafe trait EnumTagIntegerBytes {
        /// The unsigned integer with as many bytes as the array.
        type Integer;
    }
    unsafe impl EnumTagIntegerBytes for [u8; 1] {
        type Integer = u8;
    }
    unsafe impl EnumTagIntegerBytes for [u8; 2] {
        type Integer = u16;
    }
    unsafe impl EnumTagIntegerBytes for [u8; 4] {
        type Integer = u32;
    }
    unsafe impl EnumTagIntegerBytes for [u8; 8] {
        type Integer = u64;
    }
    unsafe impl EnumTagIntegerBytes for [u8; 16] {
        type Integer = u128;
    }
}

/// The bytes of a value.
#[inline]
pub fn bytes_of<T: NoUninit>(t: &T) -> &[u8] {
    // SAFETY: `T` has no uninitialised bytes; the slice covers exactly `t`.
    unsafe { core::slice::from_raw_parts((t as *const T).cast::<u8>(), size_of::<T>()) }
}

/// Reinterprets a slice. Panics when the slice's address is not aligned for
/// `B` or its length in bytes is not a multiple of `B`'s size.
#[inline]
pub fn cast_slice<A: NoUninit, B: AnyBitPattern>(a: &[A]) -> &[B] {
    let bytes = size_of_val(a);
    let ptr = a.as_ptr();
    if align_of::<B>() > align_of::<A>() && (ptr as usize) % align_of::<B>() != 0 {
        panic!("cast_slice: the slice is not aligned for the target type");
    }
    let len = if size_of::<B>() == 0 {
        if size_of::<A>() != 0 {
            panic!("cast_slice: cannot cast to a zero-sized type");
        }
        a.len()
    } else if bytes % size_of::<B>() != 0 {
        panic!("cast_slice: the length is not a multiple of the target type's size");
    } else {
        bytes / size_of::<B>()
    };
    // SAFETY: alignment and length checked above; `A` has no uninitialised
    // bytes and any bytes are a valid `B`.
    unsafe { core::slice::from_raw_parts(ptr.cast::<B>(), len) }
}

/// The all-zero value of a type.
#[inline]
pub fn zeroed<T: Zeroable>() -> T {
    T::zeroed()
}

/// Reads a value from bytes of exactly its size, at any alignment.
#[inline]
pub fn pod_read_unaligned<T: AnyBitPattern>(bytes: &[u8]) -> Option<T> {
    if bytes.len() != size_of::<T>() {
        return None;
    }
    // SAFETY: the length matches, and any bit pattern is a valid `T`.
    Some(unsafe { core::ptr::read_unaligned(bytes.as_ptr().cast::<T>()) })
}

/// Reads a value from bytes of exactly its size when they form a valid value.
#[inline]
pub fn checked_from_bytes<T: CheckedBitPattern>(bytes: &[u8]) -> Option<T> {
    assert_eq!(size_of::<T>(), size_of::<T::Bits>());
    let bits: T::Bits = pod_read_unaligned(bytes)?;
    if T::is_valid_bit_pattern(&bits) {
        // SAFETY: the trait's contract: a valid `Bits` value is a `T`.
        Some(unsafe { core::mem::transmute_copy(&bits) })
    } else {
        None
    }
}
