/*
 * Checks four character predicates against a table in which each row gives one code point and the
 * four expected answers, so that a row also shows where the properties differ for the same
 * character.
 */
#include <gtest/gtest.h>

#include "lex/unicode.h"

namespace pm::lex {
namespace {

struct Expect {
  char32_t c;
  bool start, cont, extend, printable;
};

class Predicates : public testing::TestWithParam<Expect> {};

// The code point is printed in hex because control and unassigned characters would not be readable
// in a failure message.
TEST_P(Predicates, Agree) {
  const Expect& e = GetParam();
  EXPECT_EQ(is_xid_start(e.c), e.start) << std::hex << static_cast<unsigned>(e.c);
  EXPECT_EQ(is_xid_continue(e.c), e.cont) << std::hex << static_cast<unsigned>(e.c);
  EXPECT_EQ(is_grapheme_extend(e.c), e.extend) << std::hex << static_cast<unsigned>(e.c);
  EXPECT_EQ(is_printable(e.c), e.printable) << std::hex << static_cast<unsigned>(e.c);
}

// The properties are independent: the combining acute continues an identifier and extends a
// grapheme, while ZWNJ extends one without continuing an identifier or being printable. `_`
// continues but does not start, so code that lets names begin with it must allow it separately.
// The last row lies just past 0x10FFFF, the highest code point, and must still get an answer,
// false throughout.
INSTANTIATE_TEST_SUITE_P(
    Table, Predicates,
    testing::Values(Expect{U'a', true, true, false, true}, Expect{U'Z', true, true, false, true},
                    Expect{U'_', false, true, false, true}, Expect{U'7', false, true, false, true},
                    Expect{U' ', false, false, false, true},
                    Expect{U'~', false, false, false, true},
                    Expect{0x0, false, false, false, false},
                    Expect{0x7F, false, false, false, false},
                    Expect{0x85, false, false, false, false},  // NEL, a control
                    Expect{0xA0, false, false, false, false},  // no-break space
                    Expect{0xAD, false, false, false, false},  // soft hyphen, Cf
                    Expect{U'é', true, true, false, true},
                    Expect{0x301, false, true, true, true},      // combining acute
                    Expect{0x200B, false, false, false, false},  // zero width space
                    Expect{0x200C, false, false, true, false},   // ZWNJ: Cf, yet an extender
                    Expect{0x2028, false, false, false, false},  // line separator
                    Expect{0x3000, false, false, false, false},  // ideographic space
                    Expect{0x0663, false, true, false, true},    // Arabic-Indic digit three
                    Expect{U'中', true, true, false, true},
                    Expect{0x1F980, false, false, false, true},  // crab emoji
                    Expect{0xD800, false, false, false, false},  // surrogate
                    Expect{0xE000, false, false, false, false},  // private use
                    Expect{0x0378, false, false, false, false},  // unassigned
                    Expect{0xE0100, false, true, true, true},    // variation selector 17
                    Expect{0x10FFFF, false, false, false, false},
                    Expect{0x110000, false, false, false, false}));

}  // namespace
}  // namespace pm::lex
