// Field and variant access, and discriminant evaluation over whole enums.
#include <gtest/gtest.h>

#include <string>

#include "derive_support.h"
#include "lib_tokens.h"
#include "syntax/parse.h"
#include "test_support.h"
#include "traits/fields.h"

namespace pm::traits {
namespace {

using syntax::Result;
using test::Source;

// Builds the decimal text by peeling off the lowest digit and inserting it at the front. Zero
// returns early because the loop would leave an empty string for it.
std::string i128_text(i128 v) {
  if (v == 0) return "0";
  bool neg = v < 0;
  // The magnitude is taken in unsigned arithmetic because negating the smallest i128 would
  // overflow. For -2^127 the cast gives 2^127, and 0 - 2^127 modulo 2^128 is 2^127 again, which is
  // the right magnitude.
  auto u = neg ? static_cast<u128>(0) - static_cast<u128>(v) : static_cast<u128>(v);
  std::string s;
  while (u != 0) {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(u % 10)));
    u /= 10;
  }
  return neg ? "-" + s : s;
}

// An item with the discriminant walk written out, for comparing with a table.
struct Parsed : test::Parsed {
  using test::Parsed::Parsed;
  [[nodiscard]] std::string error_text(const syntax::Error& e) const {
    return "error(" + std::string(e.message) + " @ " + src.where(e) + ")";
  }
  // Every item the iterator yields, then "end"; stops after 64 items so that a
  // walk that never ends fails instead of hanging.
  [[nodiscard]] std::string walk() const {
    std::string s;
    VariantDiscriminantIterator it(input->variants);
    for (int n = 0; n < 64; ++n) {
      pm::Opt<Result<VariantDiscriminantIterator::Item>> item = it.next();
      if (!item) return s + "end";
      if (item->ok()) {
        s += std::string((*item)->variant->ident->text) + "=" + i128_text((*item)->value) + " ";
      } else {
        s += error_text(item->error()) + " ";
      }
    }
    return s + "...";
  }
};

TEST(VariantDiscriminantIterator, Walks) {
  struct Case {
    const char* item;
    const char* walk;
  };
  // A variant without an expression gets the last good value plus one, starting from 0: after D =
  // -3, F is -2. That step wraps at the top of i128. Literal suffixes do not limit the range, so
  // 300u8 is 300 and 0x80i8 is 128, and byte literals count as their byte value, so -b'a' is -97.
  const Case cases[] = {
      {"enum E {}", "end"},
      {"enum E { A, B = 5, C, D = -3, F }", "A=0 B=5 C=6 D=-3 F=-2 end"},
      {"enum E { A = 170141183460469231731687303715884105727, B }",
       "A=170141183460469231731687303715884105727 B=-170141183460469231731687303715884105728 end"},
      {"enum E { A = b'x', B = 1_000, C = 0b1010, D = 0o17, F = 0xFFu8, G = 0x80i8 }",
       "A=120 B=1000 C=10 D=15 F=255 G=128 end"},
      {"enum E { A = - -1, B = -b'a', C = 300u8, D = b'\\n', F = b'\\xff', G = - - - 5 }",
       "A=1 B=-97 C=300 D=10 F=255 G=-5 end"},
      {"enum E { A(u8) = 7, B { x: u8 }, C() = 0xA }", "A=7 B=8 C=10 end"},
      // An error leaves the count at the last good value, and the walk goes on.
      {"enum E { A = 1, B = X, C }", "A=1 error(Not an integer expression @ <call site>) C=2 end"},
      {"enum E { A = X, B }", "error(Not an integer expression @ <call site>) B=0 end"},
      {"enum E { A = 170141183460469231731687303715884105728, B = 3 }",
       "error(number too large to fit in target type @ 170141183460469231731687303715884105728) "
       "B=3 end"},
      {"enum E { A = -170141183460469231731687303715884105728 }",
       "error(number too large to fit in target type @ 170141183460469231731687303715884105728) "
       "end"},
  };
  for (const Case& c : cases) {
    Parsed p(c.item);
    if (!p.input) continue;
    EXPECT_EQ(p.walk(), c.walk) << c.item;
  }
}

TEST(ParseIntExpr, NotAnIntegerExpression) {
  const char* exprs[] = {"(1)", "-(1)", "1 + 1", "X", "i128::MIN", "1 as u8", "'a'", "\"1\"", "1.5",
                         "1e3", "true", "!1", "*X", "-X", "- 1 + 1", "{ 1 }", "1f32", "-'a'",
                         "b\"1\"",
                         // Literals that do not cook (the compiler reports them and
                         // expands all the same).
                         "LIT r\"b'\\Q'\"", "LIT r\"0x\"", "-LIT r\"0b12\""};
  for (const char* e : exprs) {
    std::string item = std::string("enum E { A = ") + e + " }";
    Parsed p(item.c_str());
    if (!p.input) continue;
    EXPECT_EQ(p.walk(), "error(Not an integer expression @ <call site>) end") << e;
  }
}

// Tokens that only a macro makes: a literal with its own minus sign, and
// expressions inside invisible delimiters.
TEST(ParseIntExpr, MacroMadeTokens) {
  auto eval = [](const tok::TokenStream& s) {
    Result<i128> r = parse_int_expr(s.range());
    return r.ok() ? i128_text(*r) : "error(" + std::string(r.error().message) + ")";
  };
  tok::TokenStream neg;
  neg.literal("-5");
  EXPECT_EQ(eval(neg), "-5");

  tok::TokenStream min;
  min.literal("-170141183460469231731687303715884105728");
  EXPECT_EQ(eval(min), "-170141183460469231731687303715884105728");

  // Negating the minimum wraps to itself.
  tok::TokenStream neg_min;
  neg_min.punct('-');
  neg_min.literal("-170141183460469231731687303715884105728");
  EXPECT_EQ(eval(neg_min), "-170141183460469231731687303715884105728");

  tok::TokenStream too_small;
  too_small.literal("-170141183460469231731687303715884105729", 7);
  Result<i128> r = parse_int_expr(too_small.range());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "number too small to fit in target type");
  EXPECT_EQ(r.error().start, 7u);

  tok::TokenStream grouped;
  std::size_t g = grouped.open_group(tok::Delim::None);
  grouped.literal("1");
  grouped.close_group(g);
  EXPECT_EQ(eval(grouped), "error(Not an integer expression)");

  tok::TokenStream minus_grouped;
  minus_grouped.punct('-');
  g = minus_grouped.open_group(tok::Delim::None);
  minus_grouped.literal("1");
  minus_grouped.close_group(g);
  EXPECT_EQ(eval(minus_grouped), "error(Not an integer expression)");

  EXPECT_EQ(eval(tok::TokenStream{}), "error(Not an integer expression)");

  // A long chain of minus signs is counted, not recursed into.
  tok::TokenStream chain;
  for (int i = 0; i < 100001; ++i) chain.punct('-');
  chain.literal("3");
  EXPECT_EQ(eval(chain), "-3");
}

TEST(Fields, Access) {
  Parsed named("struct S { a: u8, pub b: [u8; 4] }");
  Parsed tuple("struct P(u32, &'static u8);");
  Parsed unit("struct U;");
  Parsed empty("struct U {}");
  Parsed un("union U { a: u32, b: f32 }");
  Parsed en("enum E { A(u8, u16), B { x: u32 }, C }");
  ASSERT_TRUE(named.input && tuple.input && unit.input && empty.input && un.input && en.input);

  auto types = [](const syntax::Fields& f) {
    std::string s;
    for (tok::TokenRange ty : get_field_types(f)) s += std::string(tok::render(ty)) + ";";
    return s;
  };

  Result<syntax::Fields> f = get_fields(*named.input, nullptr);
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f->kind, syntax::FieldsKind::Named);
  EXPECT_EQ(types(*f), "u8;" + test::normalize("[u8; 4]") + ";");
  Result<syntax::Fields> t = get_fields(*tuple.input, nullptr);
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(t->kind, syntax::FieldsKind::Unnamed);
  EXPECT_EQ(types(*t), "u32;" + test::normalize("&'static u8") + ";");

  Result<syntax::Fields> u = get_fields(*unit.input, nullptr);
  ASSERT_TRUE(u.ok());
  EXPECT_EQ(u->kind, syntax::FieldsKind::Unit);
  EXPECT_TRUE(get_field_types(*u).empty());
  EXPECT_EQ(get_fields(*empty.input, nullptr)->kind, syntax::FieldsKind::Named);

  Result<syntax::Fields> uf = get_fields(*un.input, nullptr);
  ASSERT_TRUE(uf.ok());
  EXPECT_EQ(uf->kind, syntax::FieldsKind::Named);
  EXPECT_EQ(types(*uf), "u32;f32;");

  // A variant picks the enum's field list; a struct ignores it.
  const pm::Vec<syntax::Variant>& vs = en.input->variants;
  EXPECT_EQ(types(*get_fields(*en.input, &vs[0])), "u8;u16;");
  EXPECT_EQ(types(*get_fields(*en.input, &vs[1])), "u32;");
  EXPECT_EQ(get_fields(*en.input, &vs[2])->kind, syntax::FieldsKind::Unit);
  EXPECT_EQ(types(*get_fields(*named.input, &vs[0])), "u8;" + test::normalize("[u8; 4]") + ";");
  Result<syntax::Fields> no_variant = get_fields(*en.input, nullptr);
  ASSERT_FALSE(no_variant.ok());
  EXPECT_EQ(en.error_text(no_variant.error()),
            "error(deriving this trait is not supported for enums @ <call site>)");

  Result<const syntax::Fields*> sf = get_struct_fields(*named.input);
  ASSERT_TRUE(sf.ok());
  EXPECT_EQ(*sf, &named.input->fields);
  for (const Parsed* p : {&un, &en}) {
    Result<const syntax::Fields*> r = get_struct_fields(*p->input);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(p->error_text(r.error()),
              "error(deriving this trait is only supported for structs @ <call site>)");
  }

  Result<pm::Span<const syntax::Variant>> ev = get_enum_variants(*en.input);
  ASSERT_TRUE(ev.ok());
  EXPECT_EQ(ev->size(), 3u);
  EXPECT_EQ(ev->data(), vs.data());
  for (const Parsed* p : {&named, &un}) {
    Result<pm::Span<const syntax::Variant>> r = get_enum_variants(*p->input);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(p->error_text(r.error()),
              "error(deriving this trait is only supported for enums @ <call site>)");
  }
}

TEST(EnumHasFields, ByKindOfFieldList) {
  struct Case {
    const char* item;
    bool has_fields;
  };
  // The answer depends on the kind of field list and not on the number of fields: A() and A {}
  // count although they hold nothing. A discriminant such as B = 2 does not count, and one variant
  // with a list is enough wherever it stands.
  const Case cases[] = {
      {"enum E {}", false},         {"enum E { A, B = 2 }", false}, {"enum E { A(), B }", true},
      {"enum E { A {}, B }", true}, {"enum E { A, B(u8) }", true},
  };
  for (const Case& c : cases) {
    Parsed p(c.item);
    if (!p.input) continue;
    EXPECT_EQ(enum_has_fields(p.input->variants), c.has_fields) << c.item;
  }
}

}  // namespace
}  // namespace pm::traits

namespace pm::traits {
namespace {

// `Self` in copied tokens becomes the item's type at every depth, carrying
// the span of the `Self` it replaces; whatever is not the type `Self` stays,
// and tokens without one are not copied at all.
TEST(SelfReplaced, ReplacesTheSelfTypeAtEveryDepth) {
  Source item("Node<'a, T, N>");
  const SelfType self_type{item.tokens.data(), {item.tokens.data() + 1, item.tokens.range().e}};
  struct Case {
    const char* tokens;
    const char* expected;  // nullptr: unchanged and not copied
  };
  const Case cases[] = {
      {"u8", nullptr},
      {"", nullptr},
      {"self::Selfish<self, 'Self>", nullptr},
      {"*const Self", "*const Node<'a, T, N>"},
      {"PhantomData<(u8, [Self; 2], fn(&Self) -> Option<Self>)>",
       "PhantomData<(u8, [Node<'a, T, N>; 2], fn(&Node<'a, T, N>) -> Option<Node<'a, T, N>>)>"},
      {"<Self as Tr<Self>>::X", "<Node<'a, T, N> as Tr<Node<'a, T, N>>>::X"},
      {"m!(Self, self) + { Self }", "m!(Node<'a, T, N>, self) + { Node<'a, T, N> }"},
      {"where T: Tr<Self>, Self: Sized", "where T: Tr<Node<'a, T, N>>, Node<'a, T, N>: Sized"},
  };
  for (const Case& c : cases) {
    Source src(c.tokens);
    const SelfReplaced r(src.tokens.range(), self_type);
    if (c.expected == nullptr) {
      EXPECT_EQ(r.range().b, src.tokens.range().b) << c.tokens;
      EXPECT_EQ(r.range().e, src.tokens.range().e) << c.tokens;
      continue;
    }
    // Compared without spacing: the item's type keeps its own.
    std::string got;
    test::tokens_to(r.range(), got);
    EXPECT_EQ(got, test::tokens(c.expected)) << c.tokens;
    // The item's name stands at the span of the `Self` it replaces; the
    // identifiers copied from the input keep their own.
    for (const tok::Token* t = r.range().b; t != r.range().e; ++t) {
      if (!t->is_ident()) continue;
      if (t->is_ident("Node")) {
        EXPECT_EQ(src.at(t->span), "Self") << c.tokens;
      } else if (t->text != "T" && t->text != "N" && t->text != "a") {
        EXPECT_EQ(src.at(t->span), t->text) << c.tokens;
      }
    }
  }
}

// The walk holds its open groups on the heap: nesting costs no stack.
TEST(SelfReplaced, DeepNesting) {
  constexpr int kDepth = 20000;
  std::string text(kDepth, '(');
  text += "Self";
  text += std::string(kDepth, ')');
  Source src(text);
  Source item("Deep");
  const SelfReplaced r(src.tokens.range(), SelfType{item.tokens.data(), {}});
  ASSERT_EQ(r.range().records(), src.tokens.records());
  EXPECT_TRUE(r.range().b[kDepth].is_ident("Deep"));
  EXPECT_EQ(r.range().b->len, static_cast<std::uint32_t>(kDepth));
}

}  // namespace
}  // namespace pm::traits
