// Values of literal tokens, read from their source text.
#pragma once

#include <cstdint>

#include "base/opt.h"
#include "base/str.h"
#include "base/str_view.h"
#include "token/token.h"  // i128

namespace pm::syntax::lit {

enum class LitKind : std::uint8_t { Int, Float, Str, ByteStr, CStr, Char, Byte, Unknown };

// What kind of literal a token's text is, from its first characters. A leading
// '-' (macro-generated negative literal) is allowed before a number.
LitKind classify(pm::StrView text);

// A string literal (plain or raw, any number of '#'): its value with escapes
// processed (raw strings verbatim) and its suffix (empty when none). nullopt
// when `text` is not a well-formed string literal: a bad or unknown escape,
// an escape naming no scalar value, a bare CR, ill-formed UTF-8, a missing
// closing quote, or a suffix that is not an identifier. CRLF reads as LF, as
// in source that the compiler has normalised.
struct StrLit {
  pm::Str value;
  pm::StrView suffix;
};
pm::Opt<StrLit> str_value(pm::StrView text);

// A byte literal b'x' with any Rust escape; nullopt when `text` is not one.
pm::Opt<std::uint8_t> byte_value(pm::StrView text);

// An integer literal: base prefix converted, underscores dropped, suffix split
// off. `digits` holds the value in decimal, with a leading '-' when the token's
// own text began with one. nullopt when `text` is not an integer literal (a
// float, including a decimal literal with an `f32` or `f64` suffix, is not).
//
// A value of 2^16384 or more written in base 2, 8 or 16 is not converted
// exactly, to keep the cost linear: its `digits` are then those of 10^4932, a
// lower bound that every fixed-width target rejects as too large just the same.
struct IntLit {
  pm::Str digits;
  pm::StrView suffix;
};
pm::Opt<IntLit> int_value(pm::StrView text);

// Reading the decimal digits of an IntLit into a fixed-width integer, with the
// standard messages: "number too large to fit in target type", "number too
// small to fit in target type", "invalid digit found in string" (a '-' before
// an unsigned target, a lone sign, or any non-digit) and, for empty text,
// "cannot parse integer from empty string". A leading '+' is accepted. Digits
// are read left to right and the first problem met is the one reported.
template <class T>
struct Parsed {
  T value{};
  const char* error = nullptr;  // the message; nullptr when `value` holds the number
};
Parsed<i128> parse_i128(pm::StrView digits);
Parsed<std::uint32_t> parse_u32(pm::StrView digits);

// The text as Rust's `{:?}` prints a `str`: in double quotes; `"` and `\\`
// escaped with a backslash; tab, CR, LF and NUL as `\t`, `\r`, `\n`, `\0`;
// grapheme extenders and non-printable characters as `\u{hex}` (lower case, no
// leading zeros); everything else, the single quote included, as it is. Each
// byte that is not part of valid UTF-8 prints as U+FFFD (string values never
// hold one).
pm::Str debug_str(pm::StrView utf8);

}  // namespace pm::syntax::lit
