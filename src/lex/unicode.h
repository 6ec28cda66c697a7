// Unicode character classes the lexer and the literal printer need.
//
// The tables come from the Unicode Character Database through
// tools/gen_unicode_tables.py; ASCII is answered without a table lookup.
#pragma once

namespace pm::lex {

// Identifier characters (Unicode XID_Start / XID_Continue). `_` is neither an
// XID_Start character nor special here: the lexer admits it separately.
bool is_xid_start(char32_t c);
bool is_xid_continue(char32_t c);
// Combining marks and other extenders (Grapheme_Extend): a debug-escaped string
// writes these as \u{...} so that they do not attach to the preceding quote.
bool is_grapheme_extend(char32_t c);
// False for controls, format characters, surrogates, private use, unassigned
// code points, line and paragraph separators and every space but U+0020.
bool is_printable(char32_t c);

}  // namespace pm::lex
