/*
 * Reads an item's `repr` attributes into one Representation and writes such a value back as
 * tokens. get_repr walks the attributes, parse_repr_attribute settles the form of each one and
 * opens its body, and parse_representation loops over the hints inside. Kinds can combine within
 * one attribute but not across two, while the largest `align` wins in both cases. Kind Rust
 * doubles as "no kind read yet" in both merges. Reading and printing share one word table, so the
 * integer names agree in both directions.
 */
#include "traits/repr.h"

#include "quote/quote.h"
#include "syntax/lit.h"
#include "syntax/parse.h"

namespace pm::traits {

using syntax::Error;
using syntax::ParseStream;
using syntax::Result;
using tok::Delim;
using tok::Token;

namespace {

constexpr std::size_t kIntegerReprs = 12;
// Indexed by the numeric value of IntegerRepr, so the order must match its enumerators: index 8 is
// `i128` and index 9 is `u128`. A word out of place would be read and printed as a different
// integer type.
constexpr pm::StrView kIntegerWords[kIntegerReprs] = {
    "u8", "i8", "u16", "i16", "u32", "i32", "u64", "i64", "i128", "u128", "usize", "isize",
};

bool is_int_literal(const Token& t) {
  return t.is_literal() && syntax::lit::int_value(t.text).has_value();
}

// The number inside `packed(...)` or `align(...)`. Tokens after it are not an
// error yet: the first of them, over the whole body, is remembered in
// `leftover` and reported only when nothing else went wrong first.
Result<std::uint32_t> parse_hint_number(const Token& group, const Token*& leftover) {
  ParseStream in = ParseStream::inside(group);
  const Token* first = in.peek();
  if (first == nullptr) return in.error("expected integer literal");
  // The sign is a token of its own, so `packed(-1)` starts with punctuation. An integer behind it
  // gives the bad-digit message, while `-x` or a lone `-` gives the missing-literal one; both
  // point at the sign.
  if (first->is_punct('-')) {
    const Token* operand = in.peek(1);
    if (operand != nullptr && is_int_literal(*operand)) {
      return Error::at(*first, "invalid digit found in string");
    }
    return Error::at(*first, "expected integer literal");
  }
  pm::Opt<syntax::lit::IntLit> lit =
      first->is_literal() ? syntax::lit::int_value(first->text) : pm::none;
  if (!lit) return Error::at(*first, "expected integer literal");
  syntax::lit::Parsed<std::uint32_t> value = syntax::lit::parse_u32(lit->digits);
  if (value.error != nullptr) return Error::at(*first, value.error);
  in.next();
  // Only the first extra token is kept. In `packed(2 3), foo` the `3` is remembered, but the error
  // reported is the one for `foo`.
  if (!in.empty() && leftover == nullptr) leftover = in.peek();
  return value.value;
}

// The kind that a word names, other than `packed` and `align`; nullopt for a
// word that is no hint. A raw identifier keeps its `r#` and so names nothing.
pm::Opt<Repr> kind_word(const Token& word) {
  if (word.raw) return pm::none;
  if (word.text == "C") return Repr::c();
  if (word.text == "transparent") return Repr::transparent();
  if (pm::Opt<IntegerRepr> i = integer_repr_from_word(word.text)) return Repr::primitive(*i);
  return pm::none;
}

// Two kinds inside one attribute: only `C` and one integer word combine.
pm::Opt<Repr> combine(const Repr& current, const Repr& added) {
  using K = Repr::Kind;
  // kind_word never returns Rust, so this state means that no kind came before. `C, u8` and `u8,
  // C` end in the same value; a repeat such as `C, C` or a third kind as in `C, u8, u8` falls
  // through to nullopt.
  if (current.kind == K::Rust) return added;
  if (current.kind == K::C && added.kind == K::Primitive) {
    return Repr::c_with_discriminant(added.integer);
  }
  if (current.kind == K::Primitive && added.kind == K::C) {
    return Repr::c_with_discriminant(current.integer);
  }
  return pm::none;
}

void print_number_hint(tok::TokenStream& out, pm::StrView word, std::uint32_t value) {
  out.ident_static(word);
  std::size_t g = out.open_group(Delim::Paren);
  out.int_literal(value);
  out.close_group(g);
}

}  // namespace

pm::StrView integer_repr_word(IntegerRepr r) {
  const auto i = static_cast<std::size_t>(r);
  // Keeps a value cast from outside the enumerators from reading past the table.
  if (i >= kIntegerReprs) syntax::unreachable();
  return kIntegerWords[i];
}

pm::Opt<IntegerRepr> integer_repr_from_word(pm::StrView word) {
  for (std::size_t i = 0; i < kIntegerReprs; ++i) {
    if (kIntegerWords[i] == word) return static_cast<IntegerRepr>(i);
  }
  return pm::none;
}

void print_integer_repr(tok::TokenStream& out, IntegerRepr r) {
  out.ident_static(integer_repr_word(r));
}

tok::TokenStream integer_type_tokens(IntegerRepr r) {
  tok::TokenStream out;
  quote::quote<"::core::primitive::">(out);
  print_integer_repr(out, r);
  return out;
}

Result<Representation> parse_representation(ParseStream& in) {
  Representation rep;
  const Token* leftover = nullptr;
  while (!in.empty()) {
    PM_TRY(const Token* word, syntax::parse_ident(in));
    if (word->is_ident("packed")) {
      std::uint32_t value = 1;
      if (in.peek_group(Delim::Paren)) {
        PM_TRY(value, parse_hint_number(*in.next(), leftover));
      }
      // Within one attribute a later `packed` replaces an earlier one: `packed(2), packed(4)`
      // gives 4. Two attributes that both carry it are refused in get_repr.
      rep.packed = value;
    } else if (word->is_ident("align")) {
      if (!in.peek_group(Delim::Paren)) return in.error("expected parentheses");
      PM_TRY(std::uint32_t value, parse_hint_number(*in.next(), leftover));
      // Keeps the larger value, so `align(8), align(4)` stays 8 whatever the order.
      rep.align = rep.align && *rep.align > value ? *rep.align : value;
    } else {
      pm::Opt<Repr> added = kind_word(*word);
      if (!added) return in.error("unrecognized representation hint");
      pm::Opt<Repr> combined = combine(rep.repr, *added);
      if (!combined) return in.error("duplicate representation hint");
      rep.repr = *combined;
    }
    // The result is not checked, so a trailing comma is accepted and `C u8` reads like `C, u8`.
    in.eat_punct(',');
  }
  if (leftover != nullptr) return Error::at(*leftover, "unexpected token, expected `)`");
  return rep;
}

Result<Representation> parse_repr_attribute(const syntax::Attribute& attr) {
  switch (attr.meta) {
    case syntax::Attribute::Meta::Path:
      return Error::spanning(attr.path,
                             "expected attribute arguments in parentheses: #[repr(...)]");
    case syntax::Attribute::Meta::NameValue:
      return Error::at(*attr.eq, "expected parentheses: #[repr(...)]");
    case syntax::Attribute::Meta::List: {
      // A `$r:ty` or `$r:meta` fragment (`#[repr($r)]`) arrives in an
      // invisible group; its tokens read as if written out.
      if (syntax::has_none_group(attr.args())) {
        // `flat` owns the tokens that `in` walks, so it has to live until parse_representation
        // returns. A bare range has no closing delimiter, hence the separate span from the
        // original group.
        tok::TokenStream flat = syntax::without_none_groups(attr.args());
        ParseStream in(flat.range(), attr.list->close_span);
        return parse_representation(in);
      }
      ParseStream in = ParseStream::inside(*attr.list);
      return parse_representation(in);
    }
  }
  syntax::unreachable();
}

Result<Representation> get_repr(pm::Span<const syntax::Attribute> attrs) {
  Representation acc;
  for (const syntax::Attribute& attr : attrs) {
    if (!attr.is("repr")) continue;
    PM_TRY(Representation one, parse_repr_attribute(attr));
    // The kind is merged before `packed`; equal values conflict all the same.
    if (one.repr.kind != Repr::Kind::Rust) {
      // combine is not used here: `#[repr(C, u8)]` is one kind, but `#[repr(C)] #[repr(u8)]` is a
      // conflict.
      if (acc.repr.kind != Repr::Kind::Rust)
        return Error::call_site("conflicting representation hints");
      acc.repr = one.repr;
    }
    if (one.packed) {
      if (acc.packed) return Error::call_site("conflicting representation hints");
      acc.packed = one.packed;
    }
    // Replaces the value only when the new one is larger, so repeated `align` hints across
    // attributes never conflict.
    if (one.align && !(acc.align && *acc.align >= *one.align)) acc.align = one.align;
  }
  return acc;
}

void print_representation(tok::TokenStream& out, const Representation& r) {
  out.punct('#');
  std::size_t bracket = out.open_group(Delim::Bracket);
  out.ident_static("repr");
  std::size_t paren = out.open_group(Delim::Paren);
  bool first = true;
  // Call once before each hint, not once per field: CWithDiscriminant needs two calls to give `C,
  // u8`.
  auto separate = [&] {
    if (!first) out.punct(',');
    first = false;
  };
  switch (r.repr.kind) {
    case Repr::Kind::Rust:
      break;
    case Repr::Kind::C:
      separate();
      out.ident_static("C");
      break;
    case Repr::Kind::Transparent:
      separate();
      out.ident_static("transparent");
      break;
    case Repr::Kind::Primitive:
      separate();
      print_integer_repr(out, r.repr.integer);
      break;
    case Repr::Kind::CWithDiscriminant:
      separate();
      out.ident_static("C");
      separate();
      print_integer_repr(out, r.repr.integer);
      break;
  }
  if (r.packed) {
    separate();
    // The number is written even for a bare `packed`, which prints as `packed(1)` and reads back
    // as the same value.
    print_number_hint(out, "packed", *r.packed);
  }
  if (r.align) {
    separate();
    print_number_hint(out, "align", *r.align);
  }
  out.close_group(paren);
  out.close_group(bracket);
}

tok::TokenStream representation_tokens(const Representation& r) {
  tok::TokenStream out;
  print_representation(out, r);
  return out;
}

}  // namespace pm::traits
