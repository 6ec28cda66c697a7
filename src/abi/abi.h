// The C ABI between the Rust proc-macro crate and the C++ core.
//
// The Rust side flattens the compiler's token stream into an array of POD
// records (the same shape as tok::Token: a group record is followed by the
// `len` records of its contents) plus one string pool that holds every token's
// text. Spans never cross as spans: a span is a u32 handle that only the Rust
// side can resolve (0 is the call site); the core copies handles, never reads
// them, and compares them only for equality.
//
// Ownership: the input belongs to the caller and must stay alive until
// pm_expand returns. The output is allocated by the core and released with
// pm_free; its records and pool stay valid until then. No exception ever
// crosses this boundary: every failure inside the core, including a broken
// input, comes back as status != 0 with a message in the output pool.
#pragma once

#include <stddef.h>  // NOLINT(modernize-deprecated-headers): also read as C
#include <stdint.h>  // NOLINT(modernize-deprecated-headers)

#ifdef __cplusplus
extern "C" {
#endif

// Token kinds and delimiters use the numbering of tok::Kind and tok::Delim.
enum {
  PM_KIND_GROUP = 0,
  PM_KIND_IDENT = 1,
  PM_KIND_PUNCT = 2,
  PM_KIND_LITERAL = 3,
};
enum {
  PM_DELIM_PAREN = 0,
  PM_DELIM_BRACKET = 1,
  PM_DELIM_BRACE = 2,
  PM_DELIM_NONE = 3,
};
enum {
  PM_SPACING_ALONE = 0,
  PM_SPACING_JOINT = 1,
};

// 36 bytes, no padding; the Rust mirror is #[repr(C)] with the same fields.
typedef struct pm_token {
  uint8_t kind;         // PM_KIND_*
  uint8_t delim;        // group: PM_DELIM_*
  uint8_t spacing;      // punct: PM_SPACING_*
  uint8_t raw;          // ident: 1 when written r#text (the text excludes "r#")
  uint32_t ch;          // punct: the ASCII character
  uint32_t len;         // group: number of records inside
  uint32_t span;        // span handle; for a group its whole span
  uint32_t open_span;   // group: span of the opening delimiter
  uint32_t close_span;  // group: span of the closing delimiter
  // Input: ignored. Output: 1 + index of the input record this token was copied
  // from (a group only when its whole tree was copied), 0 for a created token.
  uint32_t src;
  uint32_t text_off;  // ident and literal: text is pool[text_off, text_off + text_len)
  uint32_t text_len;
} pm_token;

typedef struct pm_result {
  int32_t status;  // 0: success; otherwise the pool holds the failure's message
  const pm_token* tokens;
  size_t count;
  const char* pool;
  size_t pool_len;
  void* handle;  // pass to pm_free; may be null, and pm_free accepts null
} pm_result;

// Runs derive `derive` (the position in the derive table, 0-based) on the
// input records. Always fills *out; never throws.
void pm_expand(uint32_t derive, const pm_token* tokens, size_t count, const char* pool,
               size_t pool_len, pm_result* out);

void pm_free(void* handle);

#ifdef __cplusplus
}  // extern "C"
#endif
