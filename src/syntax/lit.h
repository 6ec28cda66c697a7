// Values of literal tokens, read from their source text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "token/token.h"  // i128

namespace pm::syntax::lit {

enum class LitKind : std::uint8_t { Int, Float, Str, ByteStr, CStr, Char, Byte, Unknown };

// What kind of literal a token's text is, from its first characters. A leading
// '-' (macro-generated negative literal) is allowed before a number.
LitKind classify(std::string_view text);

// A string literal (plain or raw, any number of '#'): its value with escapes
// processed (raw strings verbatim) and its suffix (empty when none). nullopt
// when `text` is not a well-formed string literal.
struct StrLit {
  std::string value;
  std::string_view suffix;
};
std::optional<StrLit> str_value(std::string_view text);

// A byte literal b'x' with any Rust escape; nullopt when `text` is not one.
std::optional<std::uint8_t> byte_value(std::string_view text);

// An integer literal: base prefix converted, underscores dropped, suffix split
// off. `digits` holds the value in decimal, with a leading '-' when the token's
// own text began with one. nullopt when `text` is not an integer literal.
struct IntLit {
  std::string digits;
  std::string_view suffix;
};
std::optional<IntLit> int_value(std::string_view text);

// Reading the decimal digits of an IntLit into a fixed-width integer, with the
// standard messages: "number too large to fit in target type", "number too
// small to fit in target type", "invalid digit found in string" (a '-' before
// an unsigned target, or any non-digit).
template <class T>
using Parsed = std::variant<T, const char*>;
Parsed<i128> parse_i128(std::string_view digits);
Parsed<std::uint32_t> parse_u32(std::string_view digits);

}  // namespace pm::syntax::lit
