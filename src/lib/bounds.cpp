/*
 * Adds trait predicates to a where clause, with either the type parameters or the field types as
 * subjects. Both entries get the clause from make_where_clause and build each predicate in a
 * scratch stream that is cleared between uses. Explicit predicates go in before those for the
 * fields.
 */
#include "lib/bounds.h"

namespace pm::lib {

using syntax::Error;
using tok::TokenRange;
using tok::TokenStream;

namespace {

// Appends `«subject»: «trait path»`, reusing `scratch` for the predicate.
void append_bound(syntax::WhereClause& where, TokenRange subject, TokenRange trait_path,
                  TokenStream& scratch) {
  scratch.clear();
  scratch.append(subject);
  scratch.punct(':');
  scratch.append(trait_path);
  where.append(scratch);
}

}  // namespace

void add_trait_marker(syntax::Generics& generics, TokenRange trait_path) {
  syntax::WhereClause& where = generics.make_where_clause();
  TokenStream scratch;
  for (const syntax::GenericParam& p : generics.params) {
    if (p.kind != syntax::GenericParam::Kind::Type) continue;
    // The subject is the name token alone, so for a parameter `T: Clone` the predicate starts with
    // just `T`.
    append_bound(where, {p.ident, p.ident->next()}, trait_path, scratch);
  }
}

syntax::Status add_perfect_derive_bounds(syntax::DeriveInput& input,
                                         pm::Span<const PredicateList> explicit_bounds,
                                         const pm::Opt<traits::FieldList>& fields,
                                         TokenRange trait_path) {
  traits::FieldList all;
  const traits::FieldList* bounded = nullptr;
  // Fields given by the caller win and input.kind is not consulted, so the enum and union errors
  // arise only without them.
  if (fields) {
    bounded = &*fields;
  } else {
    switch (input.kind) {
      case syntax::DataKind::Struct:
        all.reserve(input.fields.fields.size());
        for (const syntax::Field& f : input.fields.fields) all.push_back(&f);
        bounded = &all;
        break;
      case syntax::DataKind::Enum:
        return Error::spanning(trait_path, "perfect derive is not supported for enums");
      case syntax::DataKind::Union:
        return Error::spanning(trait_path, "perfect derive is not supported for unions");
    }
  }
  // Taken after the error returns, so a rejected enum or union leaves the generics unchanged.
  syntax::WhereClause& where = input.generics.make_where_clause();
  for (const PredicateList& list : explicit_bounds) {
    for (std::size_t i = 0; i < list.size(); ++i) where.append(list[i]);
  }
  TokenStream scratch;
  // Equal types are not merged: two `u8` fields add the same predicate twice.
  for (const syntax::Field* f : *bounded) append_bound(where, f->ty, trait_path, scratch);
  return syntax::ok_status();
}

}  // namespace pm::lib
