#include <algorithm>
#include <span>

#include "lex/unicode.h"

namespace pm::lex {
namespace {

struct CodeRange {
  char32_t lo;
  char32_t hi;  // inclusive
};

#include "lex/unicode_tables.inc"

bool in_table(std::span<const CodeRange> table, char32_t c) {
  // The first range whose upper end is not below c is the only candidate.
  auto it = std::lower_bound(table.begin(), table.end(), c,
                             [](const CodeRange& r, char32_t v) { return r.hi < v; });
  return it != table.end() && it->lo <= c;
}

bool ascii_alpha(char32_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

}  // namespace

bool is_xid_start(char32_t c) {
  if (c < 0x80) return ascii_alpha(c);
  return in_table(kXidStart, c);
}

bool is_xid_continue(char32_t c) {
  if (c < 0x80) return ascii_alpha(c) || (c >= '0' && c <= '9') || c == '_';
  return in_table(kXidContinue, c);
}

bool is_grapheme_extend(char32_t c) {
  if (c < 0x300) return false;  // the first extender is U+0300
  return in_table(kGraphemeExtend, c);
}

bool is_printable(char32_t c) {
  if (c < 0x80) return c >= 0x20 && c < 0x7f;
  return in_table(kPrintable, c);
}

}  // namespace pm::lex
