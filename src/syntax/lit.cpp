// Literal values from token text. Every reader is a single forward scan over
// the text; nothing here allocates more than the value it returns.
#include "syntax/lit.h"

#include <cstddef>

#include "base/vec.h"
#include "lex/unicode.h"

namespace pm::syntax::lit {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_dec(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_dec(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
unsigned hex_val(char c) {
  if (is_dec(c)) return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  return static_cast<unsigned>(c - 'A' + 10);
}

// One UTF-8 scalar value starting at s[i]; advances i past it. nullopt (i
// unchanged) on an ill-formed sequence: truncated, overlong, surrogate or
// above U+10FFFF.
pm::Opt<char32_t> decode_utf8(pm::StrView s, std::size_t& i) {
  auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  std::size_t len = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1Fu, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0Fu, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07u, min = 0x10000;
  } else {
    return pm::none;
  }
  if (s.size() - i < len) return pm::none;
  for (std::size_t k = 1; k < len; ++k) {
    auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0u) != 0x80u) return pm::none;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return pm::none;
  i += len;
  return cp;
}

void append_utf8(pm::Str& out, char32_t c) {
  auto put = [&out](char32_t v) { out.push_back(static_cast<char>(v)); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

// A literal suffix: empty, or an identifier (XID_Start or '_', then XID_Continue).
bool valid_suffix(pm::StrView s) {
  std::size_t i = 0;
  bool first = true;
  while (i < s.size()) {
    pm::Opt<char32_t> c = decode_utf8(s, i);
    if (!c) return false;
    bool ok = first ? (*c == '_' || lex::is_xid_start(*c)) : lex::is_xid_continue(*c);
    if (!ok) return false;
    first = false;
  }
  return true;
}

// The escapes that strings, chars and bytes share: \n \r \t \\ \0 \' \".
pm::Opt<char> simple_escape(char c) {
  switch (c) {
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case '\\':
      return '\\';
    case '0':
      return '\0';
    case '\'':
      return '\'';
    case '"':
      return '"';
    default:
      return pm::none;
  }
}

// `\u{...}` with `i` at the 'u': one to six hex digits, the first not an
// underscore, naming a scalar value. Advances past the '}'.
pm::Opt<char32_t> unicode_escape(pm::StrView s, std::size_t& i) {
  std::size_t j = i + 1;
  if (j >= s.size() || s[j] != '{') return pm::none;
  ++j;
  if (j >= s.size() || !is_hex(s[j])) return pm::none;
  char32_t v = 0;
  int n = 0;
  for (; j < s.size() && s[j] != '}'; ++j) {
    if (s[j] == '_') continue;
    if (!is_hex(s[j]) || ++n > 6) return pm::none;
    v = v * 16 + hex_val(s[j]);
  }
  if (j >= s.size()) return pm::none;
  if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return pm::none;
  i = j + 1;
  return v;
}

// One character of a string body that is neither a quote nor an escape,
// appended to `out`; false for a bare CR or invalid UTF-8. Source text reaches
// the compiler with CRLF already folded to LF, so a CR that is left is a bare
// one, which Rust rejects.
bool copy_plain_char(pm::StrView text, std::size_t& i, pm::Str& out) {
  const char c = text[i];
  if (c == '\r') {
    if (i + 1 >= text.size() || text[i + 1] != '\n') return false;
    out.push_back('\n');
    i += 2;
  } else if (static_cast<unsigned char>(c) >= 0x80) {
    const std::size_t from = i;
    if (!decode_utf8(text, i)) return false;
    out.append(text.substr(from, i - from));
  } else {
    out.push_back(c);
    ++i;
  }
  return true;
}

// The body of a raw string (`text` past the 'r' or 'br'): hashes, quote,
// verbatim content, closing quote and as many hashes, the content appended to
// `out`. `end` is set past them.
bool raw_body(pm::StrView text, std::size_t start, std::size_t& end, pm::Str& out) {
  std::size_t i = start;
  std::size_t hashes = 0;
  while (i < text.size() && text[i] == '#') ++i, ++hashes;
  if (i >= text.size() || text[i] != '"') return false;
  ++i;
  while (i < text.size()) {
    char c = text[i];
    if (c == '"') {
      std::size_t k = 0;
      while (k < hashes && i + 1 + k < text.size() && text[i + 1 + k] == '#') ++k;
      if (k == hashes) {
        end = i + 1 + hashes;
        return true;
      }
      out.push_back(c);
      ++i;
    } else if (!copy_plain_char(text, i, out)) {
      return false;
    }
  }
  return false;
}

// The body of a plain string, `i` just past the opening quote; `end` is set
// past the closing quote. The value is appended to `out`.
bool cooked_body(pm::StrView text, std::size_t i, std::size_t& end, pm::Str& out) {
  while (i < text.size()) {
    char c = text[i];
    if (c == '"') {
      end = i + 1;
      return true;
    }
    if (c == '\\') {
      if (i + 1 >= text.size()) return false;
      char e = text[i + 1];
      if (pm::Opt<char> v = simple_escape(e)) {
        out.push_back(*v);
        i += 2;
      } else if (e == 'x') {
        if (i + 3 >= text.size() || text[i + 2] < '0' || text[i + 2] > '7' || !is_hex(text[i + 3]))
          return false;
        out.push_back(static_cast<char>(hex_val(text[i + 2]) * 16 + hex_val(text[i + 3])));
        i += 4;
      } else if (e == 'u') {
        ++i;
        pm::Opt<char32_t> u = unicode_escape(text, i);
        if (!u) return false;
        append_utf8(out, *u);
      } else if (e == '\n' || (e == '\r' && i + 2 < text.size() && text[i + 2] == '\n')) {
        // Line continuation: the newline and the whitespace that starts the
        // next line are dropped.
        i += e == '\n' ? 2 : 3;
        while (i < text.size() &&
               (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
          ++i;
      } else {
        return false;
      }
    } else if (!copy_plain_char(text, i, out)) {
      return false;
    }
  }
  return false;
}

// ---- numbers ---------------------------------------------------------------

enum class NumKind : std::uint8_t { Int, Float, Bad };

struct NumScan {
  NumKind kind = NumKind::Bad;
  bool negative = false;
  unsigned base = 10;
  pm::StrView digits;  // the digit run, underscores included, prefix excluded
  pm::StrView suffix;
};

unsigned digit_value(char c, unsigned base) {
  if (is_dec(c)) return static_cast<unsigned>(c - '0');
  if (base == 16 && is_hex(c)) return hex_val(c);
  return 99;
}

// Rust's number-token grammar: optional '-', then a decimal digit run or a
// 0x/0o/0b prefix and its digit run, then for decimal an optional fraction or
// exponent (a float), then an identifier suffix.
NumScan scan_number(pm::StrView text) {
  NumScan r;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') r.negative = true, ++i;
  if (i >= text.size() || !is_dec(text[i])) return r;
  if (text[i] == '0' && i + 1 < text.size()) {
    char p = text[i + 1];
    if (p == 'x') r.base = 16;
    if (p == 'o') r.base = 8;
    if (p == 'b') r.base = 2;
    if (r.base != 10) i += 2;
  }
  std::size_t from = i;
  bool any_digit = false;
  while (i < text.size()) {
    char c = text[i];
    if (c == '_') {
      ++i;
      continue;
    }
    unsigned d = digit_value(c, r.base);
    if (d == 99) break;
    if (d >= r.base) return r;  // `0b2`, `0o8`: a digit the base does not have
    any_digit = true;
    ++i;
  }
  if (!any_digit) return r;
  r.digits = text.substr(from, i - from);
  r.kind = NumKind::Int;
  if (r.base == 10 && i < text.size()) {
    if (text[i] == '.') {
      r.kind = NumKind::Float;
      return r;
    }
    if (text[i] == 'e' || text[i] == 'E') {
      std::size_t j = i + 1;
      bool sign = j < text.size() && (text[j] == '+' || text[j] == '-');
      if (sign) ++j;
      while (j < text.size() && text[j] == '_') ++j;
      if (j < text.size() && is_dec(text[j])) {
        r.kind = NumKind::Float;
        return r;
      }
      // `1e+` has no exponent digits; `0ECMA` is 0 with the suffix `ECMA`.
      if (sign) {
        r.kind = NumKind::Bad;
        return r;
      }
    }
  }
  r.suffix = text.substr(i);
  if (!valid_suffix(r.suffix)) {
    r.kind = NumKind::Bad;
  } else if (r.suffix == "f32" || r.suffix == "f64") {
    // `1f32` is a float; with a base prefix it is not a valid literal at all.
    r.kind = r.base == 10 ? NumKind::Float : NumKind::Bad;
  }
  return r;
}

// Values this wide or wider are not converted exactly (see lit.h).
constexpr std::size_t kMaxExactBits = 16384;
constexpr std::size_t kLowerBoundExp = 4932;  // 10^4932 < 2^16384

// Digits in base 2, 8 or 16 to decimal. Little-endian limbs of 10^18; input
// bits are fed in chunks of up to 56 so that limb * 2^56 + carry fits in u128.
void to_decimal(pm::StrView digits, unsigned base, pm::Str& out) {
  unsigned bits_per_digit = base == 16 ? 4 : base == 8 ? 3 : 1;
  std::size_t sig_bits = 0;
  bool leading = true;
  for (char c : digits) {
    if (c == '_') continue;
    unsigned d = digit_value(c, base);
    if (leading) {
      if (d == 0) continue;
      leading = false;
      unsigned w = 0;
      while ((d >> w) != 0) ++w;
      sig_bits = w;
    } else {
      sig_bits += bits_per_digit;
    }
    if (sig_bits > kMaxExactBits) {
      out.push_back('1');
      out.append(kLowerBoundExp, '0');
      return;
    }
  }
  if (leading) {
    out.push_back('0');
    return;
  }

  constexpr std::uint64_t kLimb = 1000000000000000000ULL;
  pm::Vec<std::uint64_t> limbs;
  auto feed = [&limbs](unsigned shift, std::uint64_t chunk) {
    u128 carry = chunk;
    for (std::uint64_t& l : limbs) {
      u128 v = (static_cast<u128>(l) << shift) + carry;
      l = static_cast<std::uint64_t>(v % kLimb);
      carry = v / kLimb;
    }
    while (carry != 0) {
      limbs.push_back(static_cast<std::uint64_t>(carry % kLimb));
      carry /= kLimb;
    }
  };
  std::uint64_t chunk = 0;
  unsigned chunk_bits = 0;
  for (char c : digits) {
    if (c == '_') continue;
    chunk = (chunk << bits_per_digit) | digit_value(c, base);
    chunk_bits += bits_per_digit;
    if (chunk_bits + bits_per_digit > 56) {
      feed(chunk_bits, chunk);
      chunk = 0;
      chunk_bits = 0;
    }
  }
  if (chunk_bits != 0) feed(chunk_bits, chunk);

  while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
  if (limbs.empty()) {
    out.push_back('0');
    return;
  }
  out.reserve(out.size() + limbs.size() * 18);
  append_decimal(out, limbs.back(), 0);
  for (std::size_t k = limbs.size() - 1; k-- > 0;) append_decimal(out, limbs[k], 18);
}

constexpr const char* kEmpty = "cannot parse integer from empty string";
constexpr const char* kInvalid = "invalid digit found in string";
constexpr const char* kTooLarge = "number too large to fit in target type";
constexpr const char* kTooSmall = "number too small to fit in target type";

// Decimal text to a magnitude and sign, bounded by `pos_max` / `neg_max`;
// nullptr on success, else the message. `signed_target` false keeps a '-' as
// an ordinary (invalid) digit, as an unsigned parse does.
const char* read_decimal(pm::StrView s, bool signed_target, u128 pos_max, u128 neg_max, u128& mag,
                         bool& negative) {
  if (s.empty()) return kEmpty;
  negative = false;
  std::size_t i = 0;
  if (s[0] == '+' || s[0] == '-') {
    if (s.size() == 1) return kInvalid;
    if (s[0] == '+') {
      i = 1;
    } else if (signed_target) {
      negative = true;
      i = 1;
    }
  }
  const u128 max = negative ? neg_max : pos_max;
  mag = 0;
  for (; i < s.size(); ++i) {
    if (!is_dec(s[i])) return kInvalid;
    auto d = static_cast<unsigned>(s[i] - '0');
    if (mag > (max - d) / 10) return negative ? kTooSmall : kTooLarge;
    mag = mag * 10 + d;
  }
  return nullptr;
}

// The letter after the backslash of a two-character escape, or 0.
char short_escape(char32_t c) {
  switch (c) {
    case '\0':
      return '0';
    case '\t':
      return 't';
    case '\r':
      return 'r';
    case '\n':
      return 'n';
    case '\\':
      return '\\';
    case '"':
      return '"';
    default:
      return 0;
  }
}

void append_hex_escape(pm::Str& out, char32_t c) {
  static constexpr char kHex[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                    '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  out += "\\u{";
  int shift = 20;
  while (shift > 0 && ((c >> shift) & 0xF) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) out.push_back(kHex[(c >> shift) & 0xF]);
  out.push_back('}');
}

}  // namespace

LitKind classify(pm::StrView text) {
  if (text.empty()) return LitKind::Unknown;
  auto at = [text](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
  char c = text[0];
  if (c == '-' || is_dec(c)) {
    switch (scan_number(text).kind) {
      case NumKind::Int:
        return LitKind::Int;
      case NumKind::Float:
        return LitKind::Float;
      case NumKind::Bad:
        return LitKind::Unknown;
    }
    return LitKind::Unknown;
  }
  auto raw_start = [&](std::size_t i) {
    return at(i) == 'r' && (at(i + 1) == '"' || at(i + 1) == '#');
  };
  if (c == '"' || raw_start(0)) return LitKind::Str;
  if (c == '\'') return LitKind::Char;
  if (c == 'b') {
    if (at(1) == '\'') return LitKind::Byte;
    if (at(1) == '"' || raw_start(1)) return LitKind::ByteStr;
  }
  if (c == 'c' && (at(1) == '"' || raw_start(1))) return LitKind::CStr;
  return LitKind::Unknown;
}

// Strings and integers are read only from attribute arguments and explicit
// discriminants, which few items have: compiled for size.
[[gnu::cold]] pm::Opt<StrLit> str_value(pm::StrView text) {
  std::size_t end = 0;
  pm::Opt<StrLit> r(pm::detail::InPlace{});
  bool ok = false;
  if (!text.empty() && text[0] == '"') {
    ok = cooked_body(text, 1, end, r->value);
  } else if (text.size() >= 2 && text[0] == 'r' && (text[1] == '"' || text[1] == '#')) {
    ok = raw_body(text, 1, end, r->value);
  }
  if (!ok) return pm::none;
  r->suffix = text.substr(end);
  if (!valid_suffix(r->suffix)) return pm::none;
  return r;
}

pm::Opt<std::uint8_t> byte_value(pm::StrView text) {
  if (text.size() < 4 || text[0] != 'b' || text[1] != '\'') return pm::none;
  std::size_t i = 2;
  std::uint8_t v = 0;
  char c = text[i];
  if (c == '\\') {
    if (i + 1 >= text.size()) return pm::none;
    char e = text[i + 1];
    if (pm::Opt<char> s = simple_escape(e)) {
      v = static_cast<std::uint8_t>(*s);
      i += 2;
    } else if (e == 'x' && i + 3 < text.size() && is_hex(text[i + 2]) && is_hex(text[i + 3])) {
      v = static_cast<std::uint8_t>(hex_val(text[i + 2]) * 16 + hex_val(text[i + 3]));
      i += 4;
    } else {
      return pm::none;
    }
  } else {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || c == '\'' || c == '\n' || c == '\r' || c == '\t') return pm::none;
    v = u;
    ++i;
  }
  if (i >= text.size() || text[i] != '\'') return pm::none;
  // A suffix is a compile error of its own in Rust; the value is still the byte.
  if (!valid_suffix(text.substr(i + 1))) return pm::none;
  return v;
}

[[gnu::cold]] pm::Opt<IntLit> int_value(pm::StrView text) {
  NumScan s = scan_number(text);
  if (s.kind != NumKind::Int) return pm::none;
  pm::Opt<IntLit> r(pm::detail::InPlace{});
  r->suffix = s.suffix;
  pm::Str& digits = r->digits;
  if (s.negative) digits.push_back('-');
  const std::size_t first = digits.size();
  if (s.base == 10) {
    digits.reserve(s.digits.size() + 1);
    for (char c : s.digits) {
      if (c == '_' || (c == '0' && digits.size() == first)) continue;
      digits.push_back(c);
    }
    if (digits.size() == first) digits.push_back('0');
  } else {
    to_decimal(s.digits, s.base, digits);
  }
  return r;
}

Parsed<i128> parse_i128(pm::StrView digits) {
  const u128 pos_max = (static_cast<u128>(1) << 127) - 1;
  const u128 neg_max = static_cast<u128>(1) << 127;
  u128 mag = 0;
  bool negative = false;
  if (const char* err = read_decimal(digits, true, pos_max, neg_max, mag, negative)) {
    return {0, err};
  }
  if (!negative) return {static_cast<i128>(mag)};
  // -2^127 has no positive counterpart; negate in unsigned arithmetic.
  return {static_cast<i128>(~mag + 1)};
}

Parsed<std::uint32_t> parse_u32(pm::StrView digits) {
  u128 mag = 0;
  bool negative = false;
  if (const char* err = read_decimal(digits, false, 0xFFFFFFFFu, 0, mag, negative)) {
    return {0, err};
  }
  return {static_cast<std::uint32_t>(mag)};
}

// Only error messages print a value this way.
[[gnu::cold]] pm::Str debug_str(pm::StrView utf8) {
  pm::Str out;
  out.reserve(utf8.size() + 2);
  out.push_back('"');
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t from = i;
    pm::Opt<char32_t> dc = decode_utf8(utf8, i);
    char32_t c = kReplacement;
    if (dc) {
      c = *dc;
    } else {
      ++i;
    }
    if (char e = short_escape(c)) {
      out.push_back('\\');
      out.push_back(e);
      continue;
    }
    bool escape =
        c < 0x80 ? (c < 0x20 || c == 0x7F) : (lex::is_grapheme_extend(c) || !lex::is_printable(c));
    if (escape) {
      append_hex_escape(out, c);
    } else if (dc) {
      out.append(utf8.substr(from, i - from));
    } else {
      append_utf8(out, c);
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace pm::syntax::lit
