// The derive input as parse nodes over one token buffer.
//
// Nodes keep what the rules read (an identifier, a delimiter, a flag) and,
// for everything that is printed back verbatim (types, attribute arguments,
// discriminant expressions, bounds), a TokenRange into the input buffer, so
// that printed tokens carry their own spans and spacing.
//
// Every pointer and range points into DeriveInput::tokens. That vector is
// never modified after parsing and a move keeps its storage, so a
// DeriveInput may be moved but is never copied.
#pragma once

#include "base/opt.h"
#include "base/str_view.h"
#include "base/vec.h"
#include "token/token.h"

namespace pm::syntax {

using tok::SpanId;
using tok::Token;
using tok::TokenRange;
using tok::TokenStream;

struct Attribute {
  enum class Meta : std::uint8_t { Path, List, NameValue };

  const Token* pound = nullptr;    // '#'
  const Token* bracket = nullptr;  // the [...] group
  TokenRange path;                 // the path inside the brackets
  Meta meta = Meta::Path;
  const Token* list = nullptr;  // List: the delimited group after the path
  const Token* eq = nullptr;    // NameValue: the '=' token
  TokenRange value;             // NameValue: the tokens after '='

  // '#' and the bracket group.
  [[nodiscard]] TokenRange tokens() const { return {pound, bracket->next()}; }
  // The path is exactly one plain identifier with this text: no leading `::`,
  // one segment, not raw.
  [[nodiscard]] bool is(pm::StrView name) const {
    return path.records() == 1 && path.b->is_ident(name);
  }
  // List: the tokens inside the delimiters.
  [[nodiscard]] TokenRange args() const { return list ? TokenRange::inside(*list) : TokenRange{}; }
};

struct GenericParam {
  enum class Kind : std::uint8_t { Lifetime, Type, Const };

  Kind kind = Kind::Type;
  TokenRange attrs;                 // outer attributes
  TokenRange name;                  // lifetime: `'` and identifier; otherwise the identifier
  const Token* ident = nullptr;     // the identifier (after the `'` for a lifetime)
  const Token* colon = nullptr;     // ':' before the bounds, or nullptr
  TokenRange bounds;                // after the colon (may be empty)
  const Token* const_kw = nullptr;  // Const: `const`
  TokenRange const_ty;              // Const: the type
  const Token* eq = nullptr;        // '=' before a default, or nullptr
  TokenRange default_value;         // Type or Const: the default
  TokenRange whole;                 // from the first attribute to the end of the default
};

// Predicates are held as tokens: the driver appends new ones built from other
// buffers (bounds parsed from a string, the trait path), and every use prints
// them whole.
struct WhereClause {
  const Token* where_kw = nullptr;  // as written; nullptr when created by the driver
  TokenStream predicates;           // tokens after `where`, as written, a trailing comma included
  std::size_t count = 0;            // number of predicates
  bool trailing_comma = false;      // the last thing in `predicates` is a separating comma

  // Appends one predicate; a comma separates it from an earlier one unless the
  // list already ends in one.
  void append(TokenRange predicate);
  void append(const TokenStream& predicate) { append(predicate.range()); }
};

struct Generics {
  const Token* lt = nullptr;  // '<' or nullptr when there is no parameter list
  const Token* gt = nullptr;  // '>'
  pm::Vec<GenericParam> params;
  pm::Opt<WhereClause> where_clause;

  [[nodiscard]] WhereClause& make_where_clause() {
    if (!where_clause) where_clause.emplace();
    return *where_clause;
  }
};

// The three printed pieces of generics for an impl.
struct SplitGenerics {
  TokenStream impl_generics;  // `<'a: 'b, T: Bound, const N: usize>`; empty without parameters
  TokenStream type_generics;  // `<'a, T, N>`; empty without parameters
  TokenStream where_clause;   // `where` + predicates; empty without predicates
};
SplitGenerics split_for_impl(const Generics& g);
// The where clause alone, printed like SplitGenerics::where_clause.
TokenStream print_where_clause(const pm::Opt<WhereClause>& w);

enum class FieldsKind : std::uint8_t { Named, Unnamed, Unit };

struct Field {
  TokenRange attrs;
  TokenRange vis;
  const Token* ident = nullptr;  // Named only
  const Token* colon = nullptr;  // Named only
  TokenRange ty;
};

struct Fields {
  FieldsKind kind = FieldsKind::Unit;
  const Token* group = nullptr;  // the brace or parenthesis group; nullptr for Unit
  pm::Vec<Field> fields;
};

struct Variant {
  TokenRange attrs;
  const Token* ident = nullptr;
  Fields fields;
  const Token* eq = nullptr;  // '=' before an explicit discriminant, or nullptr
  TokenRange discriminant;    // the expression, as written
  TokenRange whole;           // from the first attribute to the end of the discriminant
};

enum class DataKind : std::uint8_t { Struct, Enum, Union };

struct DeriveInput {
  DeriveInput() = default;
  DeriveInput(DeriveInput&&) = default;
  DeriveInput& operator=(DeriveInput&&) = default;
  DeriveInput(const DeriveInput&) = delete;
  DeriveInput& operator=(const DeriveInput&) = delete;

  TokenStream tokens;  // the whole item; every node points into it
  pm::Vec<Attribute> attrs;
  TokenRange vis;                  // empty for an inherited (private) visibility
  const Token* keyword = nullptr;  // `struct`, `enum` or `union`
  const Token* ident = nullptr;
  Generics generics;
  DataKind kind = DataKind::Struct;
  Fields fields;              // Struct, and Union (always Named)
  pm::Vec<Variant> variants;  // Enum

  // The span of the whole item: that of its first token, since spans cannot
  // be joined on this side of the compiler.
  [[nodiscard]] SpanId item_span() const {
    return tokens.empty() ? tok::kCallSite : tokens.data()->error_span();
  }
};

}  // namespace pm::syntax
