/*
 * Answers low code points with direct tests and searches sorted tables of inclusive ranges for the
 * rest, through one binary search that relies on ascending ranges without overlap.
 */
#include <cstddef>

#include "lex/unicode.h"

namespace pm::lex {
namespace {

struct CodeRange {
  char32_t lo;
  char32_t hi;  // inclusive
};

#include "lex/unicode_tables.inc"

bool in_table(const CodeRange* table, std::size_t n, char32_t c) {
  // The first range whose upper end is not below c is the only candidate.
  std::size_t lo = 0;
  std::size_t hi = n;
  while (lo < hi) {
    std::size_t mid = lo + (hi - lo) / 2;
    if (table[mid].hi < c) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // lo is n when c lies above every range, so that test must precede the read. With ranges 10-20
  // and 30-40, 25 lands on the second and fails its lower end.
  return lo != n && table[lo].lo <= c;
}

// Setting bit 0x20 folds upper case onto lower: `A` 0x41 becomes 0x61, while `[` 0x5B becomes
// 0x7B, past `z`.
bool ascii_alpha(char32_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

}  // namespace

bool is_xid_start(char32_t c) {
  if (c < 0x80) return ascii_alpha(c);
  return in_table(kXidStart, sizeof kXidStart / sizeof kXidStart[0], c);
}

bool is_xid_continue(char32_t c) {
  if (c < 0x80) return ascii_alpha(c) || (c >= '0' && c <= '9') || c == '_';
  return in_table(kXidContinue, sizeof kXidContinue / sizeof kXidContinue[0], c);
}

bool is_grapheme_extend(char32_t c) {
  if (c < 0x300) return false;  // the first extender is U+0300
  return in_table(kGraphemeExtend, sizeof kGraphemeExtend / sizeof kGraphemeExtend[0], c);
}

bool is_printable(char32_t c) {
  if (c < 0x80) return c >= 0x20 && c < 0x7f;
  return in_table(kPrintable, sizeof kPrintable / sizeof kPrintable[0], c);
}

}  // namespace pm::lex
