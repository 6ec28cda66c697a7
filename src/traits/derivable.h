// The rule set of one marker trait, as the marker-trait driver sees it.
//
// A rule set is a field-less type deriving from Derivable; the driver is a
// template over it and calls every operation as a static member, so the
// operations a rule set does not define fall back to the defaults below
// through ordinary name lookup. No rule-set object is ever made.
//
//   struct Pod : Derivable {
//     static Result<TokenStream> ident(const DeriveInput&, const TokenStream& crate_path);
//     static Status check_attributes(const DeriveInput&, pm::Span<const Attribute>);
//     static Result<TokenStream> asserts(const DeriveInput&, const TokenStream& crate_path);
//   };
//
// Every rule set defines `ident`; there is no default for it.
#pragma once

#include "base/opt.h"
#include "base/span.h"
#include "base/str_view.h"
#include "base/vec.h"
#include "syntax/ast.h"
#include "syntax/error.h"
#include "token/token.h"

namespace pm::traits {

// What `trait_impl` places around the impl: items before it, items in its body.
struct ImplItems {
  tok::TokenStream beside;
  tok::TokenStream inside;
};

// Fields whose types get a bound in perfect-derive mode; pointers into the
// derive input, in declaration order.
using FieldList = pm::Vec<const syntax::Field*>;

struct Derivable {
  // The tokens of a further trait to implement with an empty `unsafe impl`
  // (not parsed), or nothing.
  static pm::Opt<tok::TokenStream> implies_trait(const tok::TokenStream& /*crate_path*/) {
    return pm::none;
  }

  // Items placed before the impl. Sees the where clause with the added bounds.
  static syntax::Result<tok::TokenStream> asserts(const syntax::DeriveInput& /*input*/,
                                                  const tok::TokenStream& /*crate_path*/) {
    return tok::TokenStream{};
  }

  // The item's body is read from the derive input (kind, fields, variants);
  // the attributes are the item's own, in source order.
  static syntax::Status check_attributes(const syntax::DeriveInput& /*input*/,
                                         pm::Span<const syntax::Attribute> /*attrs*/) {
    return syntax::ok_status();
  }

  static syntax::Result<ImplItems> trait_impl(const syntax::DeriveInput& /*input*/,
                                              const tok::TokenStream& /*crate_path*/) {
    return ImplItems{};
  }

  // Whether the main impl carries the where clause with the added bounds
  // (true) or the item's own where clause as written (false).
  static bool requires_where_clause() { return true; }

  // The helper attribute holding explicit bounds, e.g. "zeroable".
  static pm::Opt<pm::StrView> explicit_bounds_attribute_name() { return pm::none; }

  // Called only in perfect-derive mode; nothing means "the driver's choice".
  static pm::Opt<FieldList> perfect_derive_fields(const syntax::DeriveInput& /*input*/) {
    return pm::none;
  }
};

}  // namespace pm::traits
