// Access to an item's fields and variants, and the evaluation of enum
// discriminants while the macro runs (before the compiler has evaluated
// anything): range checks, the zero-variant search and generated match arms
// all need the tag values.
#pragma once

#include <cstddef>

#include "base/opt.h"
#include "base/span.h"
#include "syntax/ast.h"
#include "syntax/error.h"
#include "token/token.h"

namespace pm::traits {

// The field list of a struct (a given variant is ignored), of a union (named)
// or of the given variant of an enum. An enum without a variant:
// "deriving this trait is not supported for enums" at the call site.
// `field_list` borrows it from the input; `get_fields` is a copy of it.
syntax::Result<const syntax::Fields*> field_list(const syntax::DeriveInput& input,
                                                 const syntax::Variant* variant);
inline syntax::Result<syntax::Fields> get_fields(const syntax::DeriveInput& input,
                                                 const syntax::Variant* variant) {
  PM_TRY(const syntax::Fields* fields, field_list(input, variant));
  return *fields;
}

// The struct's own field list; "deriving this trait is only supported for
// structs" at the call site for an enum or a union.
syntax::Result<const syntax::Fields*> get_struct_fields(const syntax::DeriveInput& input);

// The enum's variants in declaration order; "deriving this trait is only
// supported for enums" at the call site for a struct or a union.
syntax::Result<pm::Span<const syntax::Variant>> get_enum_variants(const syntax::DeriveInput& input);

// The field types, in declaration order (empty for a unit or empty list),
// borrowed from the field list.
class FieldTypes {
 public:
  class iterator {
   public:
    using value_type = tok::TokenRange;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    explicit iterator(const syntax::Field* f) : f_(f) {}
    tok::TokenRange operator*() const { return f_->ty; }
    iterator& operator++() {
      ++f_;
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++f_;
      return old;
    }
    friend bool operator==(iterator a, iterator b) { return a.f_ == b.f_; }

   private:
    const syntax::Field* f_ = nullptr;
  };

  explicit FieldTypes(const syntax::Fields& fields)
      : b_(fields.fields.data()), e_(fields.fields.data() + fields.fields.size()) {}
  [[nodiscard]] iterator begin() const { return iterator(b_); }
  [[nodiscard]] iterator end() const { return iterator(e_); }
  [[nodiscard]] std::size_t size() const { return static_cast<std::size_t>(e_ - b_); }
  [[nodiscard]] bool empty() const { return b_ == e_; }

 private:
  const syntax::Field* b_;
  const syntax::Field* e_;
};
inline FieldTypes get_field_types(const syntax::Fields& fields) { return FieldTypes(fields); }

// `#[allow(deprecated)]` when the item itself is `#[deprecated]` (in any form),
// else nothing: every generated item that names the item's type starts with
// it, or the user's crate gets a deprecation warning for code it never wrote.
tok::TokenStream allow_deprecated(const syntax::DeriveInput& input);

// The item's own type as its definition sees it: its name followed by its
// type generics (`Name<'a, T, N>`; the name alone without parameters).
struct SelfType {
  const tok::Token* name;
  tok::TokenRange type_generics;
};

// Tokens copied out of the item's definition into code that stands outside
// its impls, where `Self` names nothing (or the generated item around it):
// each `Self` identifier, at any depth, is replaced by the item's type, whose
// tokens carry the span of that `Self`. Raw `r#Self` is no type and `self` no
// `Self`; both stay. Without a `Self` this is a view of the original tokens
// and copies nothing.
class SelfReplaced {
 public:
  SelfReplaced(tok::TokenRange tokens, const SelfType& self_type);
  [[nodiscard]] tok::TokenRange range() const {
    return owned_.empty() ? original_ : owned_.range();
  }

 private:
  tok::TokenRange original_;
  tok::TokenStream owned_;
};

// Whether some variant has a named or tuple field list, even an empty one.
bool enum_has_fields(pm::Span<const syntax::Variant> variants);

// The value of one discriminant expression: an integer literal (any base,
// separators and suffix; a macro-made literal may carry its own minus sign), a
// byte literal, or either under any number of unary minus signs, negated with
// wrapping. Anything else (parentheses, invisible groups, paths, casts,
// arithmetic, other literals) is "Not an integer expression" at the call
// site; a literal outside the signed 128-bit range is an error at the literal.
syntax::Result<i128> parse_int_expr(tok::TokenRange expr);

// Walks an enum's variants in declaration order, yielding each with its
// discriminant: the explicit one evaluated, or the previous good value plus one
// with wrapping (0 for a first implicit one). An explicit discriminant that
// does not evaluate yields its error and leaves the count where it was; the
// walk goes on with the next variant when asked.
class VariantDiscriminantIterator {
 public:
  struct Item {
    i128 value;
    const syntax::Variant* variant;
  };

  explicit VariantDiscriminantIterator(pm::Span<const syntax::Variant> variants)
      : it_(variants.begin()), end_(variants.end()) {}

  // nullopt when the variants are exhausted.
  pm::Opt<syntax::Result<Item>> next();

  [[nodiscard]] i128 previous_value() const { return previous_; }

 private:
  pm::Span<const syntax::Variant>::iterator it_;
  pm::Span<const syntax::Variant>::iterator end_;
  i128 previous_ = -1;
};

// Two's-complement arithmetic on 128 bits, for discriminant values.
constexpr i128 wrapping_add(i128 a, i128 b) {
  return static_cast<i128>(static_cast<u128>(a) + static_cast<u128>(b));
}
constexpr i128 wrapping_sub(i128 a, i128 b) {
  return static_cast<i128>(static_cast<u128>(a) - static_cast<u128>(b));
}
constexpr i128 wrapping_neg(i128 a) { return wrapping_sub(0, a); }

// numeric_limits knows no 128-bit type in strict C++ mode.
inline constexpr i128 kI128Max = static_cast<i128>(~u128{0} >> 1);
inline constexpr i128 kI128Min = -kI128Max - 1;

// The smallest and largest discriminant of an enum and the number of its
// variants (counted with wrapping, like the values). With no variants, `min`
// is kI128Max and `max` kI128Min, so no range test passes.
struct DiscriminantRange {
  i128 min = kI128Max;
  i128 max = kI128Min;
  i128 count = 0;
};
// The first discriminant error ends the walk.
syntax::Result<DiscriminantRange> discriminant_range(pm::Span<const syntax::Variant> variants);

}  // namespace pm::traits
