// The `TransparentWrapper` rule set.
//
// The trait is generic over the wrapped type, so the rules first decide what
// the struct wraps: the type named by `#[transparent(T)]`, or else the type of
// its only field. The wrapped field is then found by comparing rendered token
// text, not types: the macro cannot resolve aliases or paths, and a looser
// match would let a struct claim to wrap a type it does not hold.
#pragma once

#include "base/opt.h"
#include "base/span.h"
#include "base/str_view.h"
#include "syntax/ast.h"
#include "syntax/error.h"
#include "token/token.h"
#include "traits/derivable.h"
#include "traits/trait_path.h"

namespace pm::traits {

// The wrapped type chosen for one derive. `ty` points into the derive input:
// the attribute's argument tokens or the only field's type, with their spans.
struct WrappedType {
  tok::TokenRange ty;
  // True when `ty` came from a `#[transparent(...)]` attribute.
  bool is_explicit = false;
};

// The first attribute `#[name(...)]` (any delimiter) whose arguments read as
// one type; attributes that give none are skipped without an error.
pm::Opt<tok::TokenRange> get_type_from_simple_attr(pm::Span<const syntax::Attribute> attrs,
                                                   pm::StrView name);

// One type, looking through delimiter groups that hold nothing else: `(u16)`,
// `((u16))` and `[u8]` give the inner type; `(u8, u16)`, `[u8; 4]`, `()` and
// anything that does not parse as exactly one type give nothing.
pm::Opt<tok::TokenRange> get_wrapped_type_from_stream(tok::TokenRange tokens);

struct TransparentWrapper : Derivable {
  // The attribute's type, else the type of the only field; nothing for zero or
  // several fields without an attribute that gives a type.
  static pm::Opt<WrappedType> get_wrapped_type(pm::Span<const syntax::Attribute> attrs,
                                               const syntax::Fields& fields);

  // `«crate path»::TransparentWrapper<«wrapped type»>`.
  static syntax::Result<tok::TokenStream> ident(const syntax::DeriveInput& input,
                                                const tok::TokenStream& crate_path);
  // Only `#[repr(transparent)]` (with any packed/align) is accepted.
  static syntax::Status check_attributes(const syntax::DeriveInput& input,
                                         pm::Span<const syntax::Attribute> attrs);
  // Exactly one field of the wrapped type; every other field must be
  // zero-sized, align 1 and Zeroable, which only the compiler can prove.
  static syntax::Result<tok::TokenStream> asserts(const syntax::DeriveInput& input,
                                                  const tok::TokenStream& crate_path);
  // The wrapper's impl must not demand that its parameters wrap anything.
  static bool requires_where_clause() { return false; }
};

}  // namespace pm::traits
