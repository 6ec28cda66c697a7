// Derive inputs: what the parser keeps of an item, and where it reports the
// first thing it cannot read.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "syntax/parse.h"
#include "test_support.h"

namespace pm::syntax {
namespace {

using test::Source;
using tok::Delim;
// Rendered text as a std::string, for building descriptions with `+`.
std::string rendered(tok::TokenRange r) { return std::string(tok::render(r)); }

// Builds the body text that describe puts after an item or variant name. A unit body gives an
// empty string, which keeps `struct S;` apart from `struct S();` and `struct S {}`: they print as
// `struct S`, `struct S()` and `struct S { }`. The commas come from this function, so a trailing
// comma in the input does not show.
std::string describe_fields(const Fields& fs) {
  std::string s;
  switch (fs.kind) {
    case FieldsKind::Unit:
      return s;
    case FieldsKind::Named:
      s += " {";
      break;
    case FieldsKind::Unnamed:
      s += "(";
      break;
  }
  bool first = true;
  for (const Field& f : fs.fields) {
    s += first ? "" : ",";
    // Named fields get a space after the brace as well as after a comma, unnamed ones only after a
    // comma: ` { a: u8, b: f32 }` but `(u8, T)`.
    if (fs.kind == FieldsKind::Named || !first) s += " ";
    first = false;
    // A field's attributes are one token range and print as written, `# [x] T`. Only the item's
    // own attributes are split into path and arguments, by describe.
    if (!f.attrs.empty()) s += rendered(f.attrs) + " ";
    if (!f.vis.empty()) s += rendered(f.vis) + " ";
    // ident is null for a tuple field. An identifier is a single record, so the pointer and its
    // successor form the range to render.
    if (f.ident != nullptr) s += rendered({f.ident, f.ident + 1}) + ": ";
    s += rendered(f.ty);
  }
  // With no fields, this closes what the switch opened and gives ` { }` or `()`.
  s += fs.kind == FieldsKind::Named ? " }" : ")";
  return s;
}

// One line per item: attributes as @path, @path(args) or @path=value, then
// visibility, keyword, name, generics, the where-predicate count and the body.
std::string describe(const DeriveInput& d) {
  std::string s;
  for (const Attribute& a : d.attrs) {
    s += "@" + rendered(a.path);
    // The arguments print in parentheses whatever delimiter was written, so `#[c[d]]` becomes
    // `@c(d)` and `#[::e{}]` becomes `@:: e()`. A bare path adds nothing after its name.
    if (a.meta == Attribute::Meta::List) s += "(" + rendered(a.args()) + ")";
    if (a.meta == Attribute::Meta::NameValue) s += "=" + rendered(a.value);
    s += " ";
  }
  if (!d.vis.empty()) s += rendered(d.vis) + " ";
  s += rendered({d.keyword, d.keyword + 1}) + " " + rendered({d.ident, d.ident + 1});
  // lt is null when the item has no generics list, and gt is read only after that check. gt points
  // at the `>` itself, so one is added to include it.
  if (d.generics.lt != nullptr) s += rendered({d.generics.lt, d.generics.gt + 1});
  // A `where` without predicates still sets the clause, so `struct S<T> where {}` prints
  // `where(0)` while an item without the keyword prints nothing here.
  if (d.generics.where_clause)
    s += " where(" + std::to_string(d.generics.where_clause->count) + ")";
  // Structs and unions keep their body in fields, enums in variants. The clause has been printed
  // by now, so `struct S<T>(T) where T: Copy;` gives `where(1)(T)`, although its `where` is
  // written after the fields.
  if (d.kind != DataKind::Enum) {
    s += describe_fields(d.fields);
    return s;
  }
  s += " {";
  bool first = true;
  for (const Variant& v : d.variants) {
    s += first ? " " : ", ";
    first = false;
    if (!v.attrs.empty()) s += rendered(v.attrs) + " ";
    // The visibility of a variant is not printed: `#[doc = "a"] pub A` gives `# [doc = "a"] A`.
    s += rendered({v.ident, v.ident + 1}) + describe_fields(v.fields);
    // eq is null for a variant without a discriminant. The body comes first, as in `B { x: u8 } =
    // 2`.
    if (v.eq != nullptr) s += " = " + rendered(v.discriminant);
  }
  s += " }";
  return s;
}

// summary must equal the output of describe to the character, including the spacing of
// tok::render, such as `Vec < T >`. A change to that spacing therefore changes these cases too.
struct ItemCase {
  std::string_view input;
  std::string_view summary;
};

class ItemParses : public testing::TestWithParam<ItemCase> {};

TEST_P(ItemParses, Summary) {
  Source src(GetParam().input);
  // Only the tokens are moved out. src itself is still needed below to turn the position of an
  // error into text.
  auto r = parse_derive_input(std::move(src.tokens));
  ASSERT_TRUE(r.ok()) << r.error().message << " at " << src.where(r.error());
  EXPECT_EQ(describe(*r), GetParam().summary);
}

// The summary shows what the parser kept, not how it was written. A trailing comma disappears, and
// `where T: Copy, T: Clone,` still counts two predicates. A `///` line arrives as a `doc`
// attribute whose value is a raw string, hence `@doc=r" Docs."`.
INSTANTIATE_TEST_SUITE_P(
    Items, ItemParses,
    testing::Values(
        ItemCase{"struct S;", "struct S"}, ItemCase{"struct S();", "struct S()"},
        ItemCase{"struct S {}", "struct S { }"},
        ItemCase{"pub struct S(pub u8, Vec<T>,);", "pub struct S(pub u8, Vec < T >)"},
        ItemCase{"struct S { a: u8, pub(crate) b: [T; 4], }",
                 "struct S { a: u8, pub (crate) b: [T ; 4] }"},
        ItemCase{"struct S<T>(T) where T: Copy;", "struct S< T > where(1)(T)"},
        ItemCase{"struct S<T> where T: Copy, T: Clone,;", "struct S< T > where(2)"},
        ItemCase{"struct S<T> where T: Copy { a: T }", "struct S< T > where(1) { a: T }"},
        ItemCase{"struct S<T> where {}", "struct S< T > where(0) { }"},
        // Parenthesised contents are a restriction only when they are one.
        ItemCase{"struct S(pub (crate::A), pub(self) u8, pub (super) u8, pub(in a::b) u8);",
                 "struct S(pub (crate :: A), pub (self) u8, pub (super) u8, pub (in a :: b) u8)"},
        ItemCase{"struct S(pub (u8, u16), pub ());", "struct S(pub (u8 , u16), pub ())"},
        ItemCase{"struct S<T>(T) where;", "struct S< T > where(0)(T)"},
        ItemCase{"pub(in ::crate::m) struct S;", "pub (in :: crate :: m) struct S"},
        ItemCase{"enum E { A = 1 << 3, B = -1, C }", "enum E { A = 1 << 3, B = - 1, C }"},
        ItemCase{"enum E { A = f::<u8, u16>(), B }", "enum E { A = f ::< u8 , u16 > (), B }"},
        ItemCase{"enum E { A(), B {}, C, }", "enum E { A(), B { }, C }"},
        ItemCase{"enum E { A(u8, #[x] T), B { x: u8 } = 2 }",
                 "enum E { A(u8, # [x] T), B { x: u8 } = 2 }"},
        ItemCase{"enum E<T> where T: X {}", "enum E< T > where(1) { }"},
        ItemCase{"enum E { #[doc = \"a\"] pub A }", "enum E { # [doc = \"a\"] A }"},
        ItemCase{"union U { a: u8, b: f32 }", "union U { a: u8, b: f32 }"},
        ItemCase{"union U<T> where T: Copy { a: T }", "union U< T > where(1) { a: T }"},
        // `union` is only a keyword before the name.
        ItemCase{"struct union(union);", "struct union(union)"},
        ItemCase{"struct r#S { r#type: r#u8 }", "struct r#S { r#type: r#u8 }"},
        ItemCase{"/// Docs.\n#[repr(C)] #[a::b = 1 + 2] #[c[d]] #[::e{}] struct S;",
                 "@doc=r\" Docs.\" @repr(C) @a :: b=1 + 2 @c(d) @:: e() struct S"},
        ItemCase{"#[r#type] #[self::x] struct S;", "@r#type @self :: x struct S"},
        ItemCase{"struct S<'a, T: 'a + Copy = u8, const N: usize = 3> { a: &'a [T; N] }",
                 "struct S<'a , T : 'a + Copy = u8 , const N : usize = 3 > { a: &'a [T ; N] }"}));

// where is the text of the token blamed. An item that ends too early is blamed on `<call site>`,
// as no token of the source is left, but a group that ends too early on its closing delimiter:
// `struct S { a: }` gives `}`.
struct ErrorCase {
  std::string_view input;
  std::string_view message;
  std::string_view where;
};

class ItemFails : public testing::TestWithParam<ErrorCase> {};

TEST_P(ItemFails, MessageAndPosition) {
  Source src(GetParam().input);
  auto r = parse_derive_input(std::move(src.tokens));
  // If the item parses after all, the failure message shows what was read.
  ASSERT_FALSE(r.ok()) << describe(*r);
  EXPECT_EQ(r.error().message, GetParam().message);
  EXPECT_EQ(src.where(r.error()), GetParam().where);
}

// The message depends on what follows. In `struct S<T;` a token is there, so a `,` is expected
// before it, while `struct S<T` has run out and lacks its `>`. `union {}` is blamed on `union`
// itself, since without a name after it the word is not a keyword.
INSTANTIATE_TEST_SUITE_P(
    Errors, ItemFails,
    testing::Values(
        ErrorCase{"struct S { a: u8 b: u8 }", "expected `,`", "b"},
        ErrorCase{"struct S { a u8 }", "expected `:`", "u8"},
        ErrorCase{"struct S { a: }", "unexpected end of input, expected type", "}"},
        ErrorCase{"struct S(u8 u16);", "expected `,`", "u16"},
        ErrorCase{"struct S(u8) where T: X", "expected `;`", "<call site>"},
        ErrorCase{"struct S(u8) {}", "expected `;`", "{"},
        ErrorCase{"struct S where T: X [u8];", "expected `{` or `;`", "["},
        ErrorCase{"struct S", "unexpected end of input, expected `where`, `(`, `{` or `;`",
                  "<call site>"},
        ErrorCase{"struct S; x", "unexpected token", "x"},
        ErrorCase{"crate struct S;", "expected `struct`, `enum` or `union`", "crate"},
        ErrorCase{"fn f() {}", "expected `struct`, `enum` or `union`", "fn"},
        ErrorCase{"union {}", "expected `struct`, `enum` or `union`", "union"},
        ErrorCase{"struct struct;", "expected identifier, found keyword `struct`", "struct"},
        ErrorCase{"struct S { type: u8 }", "expected identifier, found keyword `type`", "type"},
        ErrorCase{"struct S<T;", "expected `,`", ";"},
        ErrorCase{"struct S<T", "expected `>`", "<call site>"},
        ErrorCase{"struct S<T U>;", "expected `,`", "U"},
        ErrorCase{"struct S<1>;", "expected identifier", "1"},
        ErrorCase{"struct S<const N>;", "expected `:`", ">"},
        ErrorCase{"struct S<const N: usize = +>;", "expected a const argument", "+"},
        ErrorCase{"#![inner] struct S;", "expected square brackets", "!"},
        ErrorCase{"# struct S;", "expected square brackets", "struct"},
        ErrorCase{"#[a b] struct S;", "unexpected token", "b"},
        ErrorCase{"#[a =] struct S;", "unexpected end of input, expected an expression", "]"},
        ErrorCase{"#[] struct S;", "unexpected end of input, expected identifier", "]"},
        ErrorCase{"#[a::] struct S;", "unexpected end of input, expected identifier", "]"},
        ErrorCase{"#[a<b>] struct S;", "unexpected token", "<"},
        // `pub(crate)` is a visibility even where no type follows.
        ErrorCase{"struct S(pub(crate));", "unexpected end of input, expected type", ")"},
        ErrorCase{"struct S { pub(in) a: u8 }", "unexpected end of input, expected identifier",
                  ")"},
        ErrorCase{"struct S { pub(in a b) a: u8 }", "unexpected token", "b"},
        ErrorCase{"enum E { A B }", "expected `,`", "B"},
        ErrorCase{"enum E { A = }", "unexpected end of input, expected an expression", "}"},
        ErrorCase{"enum E { A(u8,,) }", "expected type", ","},
        ErrorCase{"enum E;", "expected `{`", ";"},
        ErrorCase{"enum E", "unexpected end of input, expected `{`", "<call site>"},
        ErrorCase{"union U(u8);", "expected `{`", "("},
        ErrorCase{"union U { a: u8 } ;", "unexpected token", ";"}));

// Tokens from macro fragments arrive in invisible groups: an attribute's
// whole content (`#[$m]`), a visibility (`$v`, possibly empty) and a type.
TEST(ItemParse, InvisibleGroupsFromFragments) {
  // The tokens get the call-site span, so this test can check structure and text but not
  // positions.
  auto lexed = [](std::string_view text) { return lex::lex(text, tok::kCallSite).tokens; };
  TokenStream ts;
  // With « » for invisible groups, the stream built here is `#[«doc = "x"»] «pub(crate)» struct
  // S(«» «u8», «pub» u16);`.
  ts.punct('#');
  std::size_t bracket = ts.open_group(Delim::Bracket);
  std::size_t meta = ts.open_group(Delim::None);
  ts.append(lexed("doc = \"x\""));
  ts.close_group(meta);
  ts.close_group(bracket);
  std::size_t vis = ts.open_group(Delim::None);
  ts.append(lexed("pub(crate)"));
  ts.close_group(vis);
  ts.append(lexed("struct S"));
  std::size_t body = ts.open_group(Delim::Paren);
  // Two invisible groups stand side by side before the first comma. The parser has to take this
  // empty one as the visibility and leave the next one as the type.
  std::size_t empty_vis = ts.open_group(Delim::None);
  ts.close_group(empty_vis);
  std::size_t ty = ts.open_group(Delim::None);
  ts.append(lexed("u8"));
  ts.close_group(ty);
  ts.punct(',');
  std::size_t pub_vis = ts.open_group(Delim::None);
  ts.append(lexed("pub"));
  ts.close_group(pub_vis);
  ts.append(lexed("u16"));
  ts.close_group(body);
  ts.punct(';');

  auto r = parse_derive_input(std::move(ts));
  ASSERT_TRUE(r.ok()) << r.error().message;
  // The sizes are asserted, not just expected, because the lines after them index into the
  // vectors.
  ASSERT_EQ(r->attrs.size(), 1u);
  EXPECT_TRUE(r->attrs[0].is("doc"));
  EXPECT_EQ(r->attrs[0].meta, Attribute::Meta::NameValue);
  EXPECT_EQ(rendered(r->attrs[0].value), "\"x\"");
  EXPECT_EQ(rendered(r->vis), "pub (crate)");
  ASSERT_EQ(r->fields.fields.size(), 2u);
  // The empty visibility is consumed, so the type is the group after it.
  EXPECT_TRUE(r->fields.fields[0].vis.empty());
  // The two records are the invisible group and the `u8` inside it, so the type keeps its group
  // instead of being unwrapped.
  EXPECT_EQ(r->fields.fields[0].ty.records(), 2u);
  EXPECT_EQ(rendered(r->fields.fields[1].vis), "pub");
  EXPECT_EQ(rendered(r->fields.fields[1].ty), "u16");
}

// Nodes point into the item's own buffer, and a move keeps them valid.
TEST(ItemParse, NodesPointIntoOwnedTokens) {
  Source src("#[repr(C)] struct S<T> where T: Copy { a: T }");
  auto r = parse_derive_input(std::move(src.tokens));
  ASSERT_TRUE(r.ok());
  // This move is the one under test. The nodes hold raw pointers, so they would dangle if moving
  // the item put its records at another address.
  DeriveInput d = std::move(*r);
  const Token* b = d.tokens.data();
  const Token* e = b + d.tokens.records();
  // e is one past the last record, so a node that points there counts as outside.
  auto inside = [&](const Token* t) { return t >= b && t < e; };
  EXPECT_TRUE(inside(d.attrs[0].pound) && inside(d.attrs[0].list));
  EXPECT_TRUE(inside(d.ident) && inside(d.generics.params[0].ident));
  EXPECT_TRUE(inside(d.generics.where_clause->where_kw));
  EXPECT_TRUE(inside(d.fields.group) && inside(d.fields.fields[0].ty.b));
  // The item begins at its first attribute, not at the `struct` keyword.
  EXPECT_EQ(src.at(d.item_span()), "#");
  EXPECT_EQ(src.at(d.fields.fields[0].ident->span), "a");
}

// Macro fragments in invisible groups where the grammar names a lifetime, a
// path or a bound: read as the tokens written out.
TEST(ItemParse, FragmentsInInvisibleGroups) {
  // NONE(...) marks an invisible group, which expand_markers puts in before the parse. The text
  // covers visibility paths, generic parameters, relaxed bounds, `for<>` binders, references,
  // `dyn` bounds and the where clause. `NONE(NONE(self))` checks that a group within a group is
  // read the same way.
  Source src(
      "pub(in NONE(crate::m)) struct S<NONE('a), T: ?NONE(Sized) + for<NONE('x)> Fn(&NONE('x) u8)>"
      "(pub(in NONE(NONE(self))) &NONE('a) mut T, for<NONE('b)> fn(&NONE('b) u8), "
      "PhantomData<(NONE('a), &NONE('a) dyn NONE(Tr) + NONE('a))>) where NONE('a): NONE('a);");
  auto r = parse_derive_input(test::expand_markers(src.tokens));
  ASSERT_TRUE(r.ok()) << r.error().message << " at " << src.where(r.error());
  ASSERT_EQ(r->generics.params.size(), 2U);
  EXPECT_EQ(r->generics.params[0].kind, GenericParam::Kind::Lifetime);
  // A lifetime is a `'` token followed by a name, and ident points at the name, so the text is `a`
  // without the quote.
  EXPECT_EQ(src.at(r->generics.params[0].ident->span), "a");
  // The comma inside `PhantomData<(...)>` must not split the field, which would make this count
  // four.
  ASSERT_EQ(r->fields.fields.size(), 3U);
  // The `&` before the lifetime's group is alone, unlike in `&'a`.
  EXPECT_EQ(rendered(r->fields.fields[0].ty), "& 'a mut T");
}

// Deep nesting inside a field type ends in an error, not a stack overflow.
// The bound is the stack that the parse takes, so the depth is one that no
// build holds (5,000 arrays, which the compiler accepts, now parse).
TEST(ItemParse, DeepTypeIsAnError) {
  std::string text = "struct S(";
  // The brackets are balanced and `[u8]` is a valid type at each level, so depth is the only thing
  // wrong with the item.
  for (int i = 0; i < 200000; ++i) text += "[";
  text += "u8";
  for (int i = 0; i < 200000; ++i) text += "]";
  text += ");";
  auto r = parse_derive_input(lex::lex(text, tok::kCallSite).tokens);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "nesting too deep");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
// Clang reports the sanitizer this way, GCC through the macro tested above. The check that
// `__has_feature` exists needs its own branch, because a compiler without it could not read this
// line.
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// Gives an empty string for a count of zero or less. Callers repeat opening and closing parts
// separately and must pass the same count to both, or the item is unbalanced.
std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Items nested as deep as the compiler itself compiles them on its 8 MiB
// thread (measured with rustc 1.95 and `#![recursion_limit]` raised, a little
// past its deepest), which therefore must not be refused.
TEST(ItemParse, NestingThatTheCompilerAcceptsParses) {
  if (kSanitized) GTEST_SKIP() << "sanitizer frames are ten times larger: fewer levels fit";
  // The depth differs by form, for example 10700 for `(u8)` but 8400 for the tuple `(u8,)` and
  // 3700 for arrays. A change that takes more stack per level in one form can thus fail that entry
  // alone. The last two entries are long rather than deep: 100000 prefix operators or `1 +` terms
  // must not use up the stack either.
  const std::string items[] = {
      "struct S { a: " + repeat("(", 10700) + "u8" + repeat(")", 10700) + " }",
      "struct S { a: " + repeat("(", 8400) + "u8" + repeat(",)", 8400) + " }",
      "struct S<'a> { a: " + repeat("&'a ", 3500) + "u8 }",
      "struct S { a: " + repeat("[", 3700) + "u8" + repeat("; 1]", 3700) + " }",
      "struct S { a: " + repeat("Option<", 4200) + "u8" + repeat(">", 4200) + " }",
      "enum E { A = " + repeat("(", 1200) + "1" + repeat(")", 1200) + " }",
      "enum E { A = " + repeat("-", 100000) + "1, B = " + repeat("!", 100000) + "1 }",
      "enum E { A = " + repeat("1 + ", 100000) + "1 }",
  };
  for (const std::string& text : items) {
    lex::LexResult lexed = lex::lex(text, tok::kCallSite);
    // Checked apart from the parse, so that a failure in the lexer is not taken for a refusal by
    // the parser.
    ASSERT_TRUE(lexed.ok) << lexed.error;
    auto r = parse_derive_input(std::move(lexed.tokens));
    // The streamed part runs only when the check fails, so error() is not called on a good result.
    // The first 40 characters are enough to tell the forms apart.
    EXPECT_TRUE(r.ok()) << text.substr(0, 40) << ": " << r.error().message;
  }
}

}  // namespace
}  // namespace pm::syntax
