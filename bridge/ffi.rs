//! The C ABI of the C++ core (`src/abi/abi.h`), mirrored record for record.

use std::os::raw::c_void;

pub(crate) const KIND_GROUP: u8 = 0;
pub(crate) const KIND_IDENT: u8 = 1;
pub(crate) const KIND_PUNCT: u8 = 2;
pub(crate) const KIND_LITERAL: u8 = 3;

pub(crate) const DELIM_PAREN: u8 = 0;
pub(crate) const DELIM_BRACKET: u8 = 1;
pub(crate) const DELIM_BRACE: u8 = 2;
pub(crate) const DELIM_NONE: u8 = 3;

pub(crate) const SPACING_ALONE: u8 = 0;
pub(crate) const SPACING_JOINT: u8 = 1;

/// One token; a group record is followed by the `len` records of its contents.
#[repr(C)]
#[derive(Clone, Copy, Default)]
pub(crate) struct Token {
    pub kind: u8,
    pub delim: u8,
    pub spacing: u8,
    pub raw: u8,
    pub ch: u32,
    pub len: u32,
    pub span: u32,
    pub open_span: u32,
    pub close_span: u32,
    /// Output only: 1 + index of the input record this token is a copy of.
    pub src: u32,
    pub text_off: u32,
    pub text_len: u32,
}

#[repr(C)]
struct RawResult {
    status: i32,
    tokens: *const Token,
    count: usize,
    pool: *const u8,
    pool_len: usize,
    handle: *mut c_void,
}

extern "C" {
    fn pm_expand(
        derive: u32,
        tokens: *const Token,
        count: usize,
        pool: *const u8,
        pool_len: usize,
        out: *mut RawResult,
    );
    fn pm_free(handle: *mut c_void);
}

/// The core's output; its memory belongs to the core until dropped.
pub(crate) struct Output {
    raw: RawResult,
}

impl Output {
    pub(crate) fn tokens(&self) -> &[Token] {
        if self.raw.count == 0 {
            return &[];
        }
        // SAFETY: the core hands back `count` initialised records that stay
        // alive until `pm_free`, which only `drop` calls.
        unsafe { std::slice::from_raw_parts(self.raw.tokens, self.raw.count) }
    }

    pub(crate) fn pool(&self) -> &[u8] {
        if self.raw.pool_len == 0 {
            return &[];
        }
        // SAFETY: as for `tokens`.
        unsafe { std::slice::from_raw_parts(self.raw.pool, self.raw.pool_len) }
    }
}

impl Drop for Output {
    fn drop(&mut self) {
        // SAFETY: the handle came from `pm_expand` and is freed exactly once;
        // the core accepts a null handle.
        unsafe { pm_free(self.raw.handle) }
    }
}

/// Runs derive number `derive` on the records. `Err` carries the core's
/// message for a failure that it could not turn into compile-error tokens.
pub(crate) fn expand(derive: u32, tokens: &[Token], pool: &[u8]) -> Result<Output, String> {
    let mut raw = RawResult {
        status: 0,
        tokens: std::ptr::null(),
        count: 0,
        pool: std::ptr::null(),
        pool_len: 0,
        handle: std::ptr::null_mut(),
    };
    // SAFETY: both slices outlive the call; the core fills `raw` in every case
    // and lets no exception escape.
    unsafe {
        pm_expand(
            derive,
            tokens.as_ptr(),
            tokens.len(),
            pool.as_ptr(),
            pool.len(),
            &mut raw,
        );
    }
    let out = Output { raw };
    if out.raw.status == 0 {
        Ok(out)
    } else {
        Err(String::from_utf8_lossy(out.pool()).into_owned())
    }
}
