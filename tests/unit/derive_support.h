// Helpers shared by the tests of the derive front end and the trait rules:
// parsing an item, reading the error out of compile-error tokens, and the
// text of the field-trait check item that several rule sets emit.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "base/opt.h"
#include "syntax/ast.h"
#include "syntax/error.h"
#include "syntax/lit.h"
#include "syntax/parse.h"
#include "test_support.h"
#include "token/token.h"

namespace pm::test {

// An item lexed with one span per token and parsed; `input` is empty (and the
// test fails) when the text is not a derive input.
struct Parsed {
  Source src;
  pm::Opt<syntax::DeriveInput> input;
  explicit Parsed(const char* text) : src(text) {
    syntax::Result<syntax::DeriveInput> r =
        syntax::parse_derive_input(test::expand_markers(src.tokens));
    if (!r.ok()) {
      ADD_FAILURE() << "does not parse: " << text << ": " << r.error().message;
      return;
    }
    input.emplace(std::move(r).value());
  }
};

// `::pelmeth` at the call site.
inline tok::TokenStream default_crate() {
  tok::TokenStream s;
  s.puncts("::");
  s.ident_static("pelmeth");
  return s;
}

// The error that compile-error tokens carry, or nothing for other output.
inline pm::Opt<syntax::Error> as_compile_error(const tok::TokenStream& out) {
  const auto& t = out.tokens();
  if (t.size() != 9 || !t[2].is_ident("core") || !t[5].is_ident("compile_error") ||
      !t[7].is_group(tok::Delim::Brace) || !t[8].is_literal()) {
    return pm::none;
  }
  auto s = syntax::lit::str_value(t[8].text);
  if (!s) return pm::none;
  return syntax::Error{s->value, t[0].span, t[7].span};
}

// The check item that a field's type implements `trait`; `params` is the
// check function's parameter list (the implied-bounds parameter of an item
// with a lifetime parameter).
inline std::string field_check_item(std::string_view generics, std::string_view where,
                                    std::string_view trait, std::string_view ty,
                                    std::string_view params = "") {
  std::string s =
      "const _: fn() = || { #[allow(clippy::missing_const_for_fn)] #[doc(hidden)] fn check";
  s += generics;
  s += "(";
  s += params;
  s += ") ";
  s += where;
  s += " { fn assert_impl<T: ";
  s += trait;
  s += ">() {} assert_impl::<";
  s += ty;
  s += ">(); } };";
  return s;
}

// The assertion that a type's size is the sum of `sum`'s terms.
inline std::string padding_assert_item(std::string_view name, std::string_view sum,
                                       std::string_view trait) {
  std::string s = "const _: () = { ::core::assert!(::core::mem::size_of::<";
  s += name;
  s += ">() == (";
  s += sum;
  s += "), \"derive(";
  s += trait;
  s += ") was applied to a type with padding\",); };";
  return s;
}

}  // namespace pm::test
