//! `ByteEq` and `ByteHash`: equality and hashing of the value's bytes.

use pelmeth::{ByteEq, ByteHash, NoUninit, Pod, Zeroable};

/// Floats compare by bits here: `-0.0 != 0.0` and `NaN == NaN`.
#[derive(Clone, Copy, Debug, Pod, Zeroable, ByteEq, ByteHash)]
#[repr(C)]
pub struct Key {
    /// id
    pub id: u32,
    /// weight
    pub weight: f32,
}

/// A generic type: the parameter keeps its bound, the where clause its
/// predicate, and nothing is added (the manual `NoUninit` impl needs both).
#[derive(Clone, Copy, ByteEq, ByteHash)]
#[repr(transparent)]
pub struct Id<T: Copy + 'static>(pub T)
where
    T: NoUninit;

// SAFETY: transparent over a `NoUninit` type.
unsafe impl<T: Copy + 'static> NoUninit for Id<T> where T: NoUninit {}

/// A fieldless enum.
#[derive(Clone, Copy, Debug, NoUninit, ByteEq, ByteHash)]
#[repr(u8)]
pub enum Op {
    /// 1
    Add = 1,
    /// 2
    Sub = 2,
}

#[cfg(test)]
mod tests {
    use super::*;
    use core::hash::{Hash, Hasher};
    use pelmeth::{bytes_of, cast_slice};
    use std::collections::HashSet;

    /// Records what is hashed, so that a test can compare streams exactly.
    #[derive(Default)]
    struct Recorder(Vec<u8>);
    impl Hasher for Recorder {
        fn finish(&self) -> u64 {
            0
        }
        fn write(&mut self, bytes: &[u8]) {
            self.0.push(b'[');
            self.0.extend_from_slice(bytes);
            self.0.push(b']');
        }
    }
    fn record<T: Hash + ?Sized>(t: &T) -> Vec<u8> {
        let mut r = Recorder::default();
        t.hash(&mut r);
        r.0
    }

    fn bytes_hashed(bytes: &[u8]) -> Vec<u8> {
        let mut r = Recorder::default();
        Hash::hash_slice(bytes, &mut r);
        r.0
    }

    #[test]
    fn equality_is_byte_equality() {
        let a = Key { id: 1, weight: 0.0 };
        let b = Key {
            id: 1,
            weight: -0.0,
        };
        assert_ne!(a, b);
        assert_eq!(a, Key { id: 1, weight: 0.0 });
        let nan = Key {
            id: 2,
            weight: f32::NAN,
        };
        assert_eq!(nan, nan);
        assert_ne!(a, Key { id: 2, weight: 0.0 });
        assert!(Id(5u64) == Id(5u64));
        assert!(Id('a') != Id('b'));
        assert_eq!(Op::Add, Op::Add);
        assert_ne!(Op::Add, Op::Sub);
    }

    #[test]
    fn hashing_is_byte_hashing() {
        let k = Key { id: 3, weight: 1.5 };
        let mut expected = Recorder::default();
        Hash::hash_slice(bytes_of(&k), &mut expected);
        assert_eq!(record(&k), expected.0);

        // A slice is hashed as all of its bytes at once, after its length.
        let keys = [
            k,
            Key {
                id: 4,
                weight: -1.0,
            },
        ];
        let mut expected = Recorder::default();
        keys.len().hash(&mut expected);
        Hash::hash_slice(cast_slice::<Key, u8>(&keys), &mut expected);
        assert_eq!(record(&keys[..]), expected.0);

        assert_eq!(
            record(&Id(0x0102u16)),
            bytes_hashed(&0x0102u16.to_ne_bytes())
        );
        assert_eq!(record(&Op::Sub), bytes_hashed(&[2]));
    }

    #[test]
    fn usable_as_set_keys() {
        let mut set = HashSet::new();
        assert!(set.insert(Key { id: 1, weight: 0.0 }));
        assert!(set.insert(Key {
            id: 1,
            weight: -0.0
        }));
        assert!(!set.insert(Key { id: 1, weight: 0.0 }));
        assert!(set.insert(Key {
            id: 1,
            weight: f32::NAN
        }));
        assert!(!set.insert(Key {
            id: 1,
            weight: f32::NAN
        }));
        assert_eq!(set.len(), 3);
    }
}
