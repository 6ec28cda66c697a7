// The item a derive is applied to: a struct, an enum or a union.
#include <utility>

#include "base/vec.h"
#include "syntax/parse.h"

namespace pm::syntax {

namespace {

// Separator after a field or variant: a comma, or the end of the list.
Status expect_separator(ParseStream& in) {
  if (in.empty()) return ok_status();
  PM_TRY([[maybe_unused]] const Token* comma, in.expect_punct(','));
  return ok_status();
}

Status parse_named_fields(const Token& group, Fields& out) {
  out.kind = FieldsKind::Named;
  out.group = &group;
  ParseStream in = ParseStream::inside(group);
  while (!in.empty()) {
    Field f;
    PM_TRY(f.attrs, skip_outer_attributes(in));
    PM_TRY(f.vis, parse_visibility(in));
    PM_TRY(f.ident, parse_ident(in));
    PM_TRY(f.colon, in.expect_punct(':'));
    PM_TRY(f.ty, parse_type(in));
    out.fields.push_back(f);
    PM_TRY_STATUS(expect_separator(in));
  }
  return ok_status();
}

Status parse_unnamed_fields(const Token& group, Fields& out) {
  out.kind = FieldsKind::Unnamed;
  out.group = &group;
  ParseStream in = ParseStream::inside(group);
  while (!in.empty()) {
    Field f;
    PM_TRY(f.attrs, skip_outer_attributes(in));
    PM_TRY(f.vis, parse_visibility(in));
    PM_TRY(f.ty, parse_type(in));
    out.fields.push_back(f);
    PM_TRY_STATUS(expect_separator(in));
  }
  return ok_status();
}

// `struct Name<..>` is read; the rest is one of
//   where? { named }   ( tuple ) where? ;   where? ;
Status parse_struct_body(ParseStream& in, DeriveInput& d) {
  PM_TRY_STATUS(parse_where_clause(in, d.generics));
  bool has_where = d.generics.where_clause.has_value();
  if (!has_where && in.peek_group(tok::Delim::Paren)) {
    PM_TRY_STATUS(parse_unnamed_fields(*in.next(), d.fields));
    PM_TRY_STATUS(parse_where_clause(in, d.generics));
    PM_TRY([[maybe_unused]] const Token* semi, in.expect_punct(';'));
    return ok_status();
  }
  if (in.peek_group(tok::Delim::Brace)) return parse_named_fields(*in.next(), d.fields);
  if (in.eat_punct(';') != nullptr) {
    d.fields.kind = FieldsKind::Unit;
    return ok_status();
  }
  return in.error(has_where ? "expected `{` or `;`" : "expected `where`, `(`, `{` or `;`");
}

Status parse_variants(const Token& group, pm::Vec<Variant>& out) {
  ParseStream in = ParseStream::inside(group);
  while (!in.empty()) {
    // Built in place, so that no variant (which owns its field list) is moved
    // and destroyed on the way into the list.
    Variant& v = out.emplace_back();
    const Token* start = in.pos();
    PM_TRY(v.attrs, skip_outer_attributes(in));
    // Accepted here like everywhere else; the compiler rejects it on a variant.
    PM_TRY([[maybe_unused]] TokenRange vis, parse_visibility(in));
    PM_TRY(v.ident, parse_ident(in));
    if (in.peek_group(tok::Delim::Brace)) {
      PM_TRY_STATUS(parse_named_fields(*in.next(), v.fields));
    } else if (in.peek_group(tok::Delim::Paren)) {
      PM_TRY_STATUS(parse_unnamed_fields(*in.next(), v.fields));
    }
    if ((v.eq = in.eat_punct('=')) != nullptr) {
      PM_TRY(v.discriminant, parse_expr(in));
    }
    v.whole = in.since(start);
    PM_TRY_STATUS(expect_separator(in));
  }
  return ok_status();
}

Result<const Token*> expect_body(ParseStream& in) {
  const Token* t = in.peek();
  if (t == nullptr || !t->is_group(tok::Delim::Brace)) return in.error("expected `{`");
  return in.next();
}

Status parse_item(DeriveInput& d) {
  ParseStream in(d.tokens.range(), tok::kCallSite);
  PM_TRY(d.attrs, parse_outer_attributes(in));
  PM_TRY(d.vis, parse_visibility(in));
  if ((d.keyword = in.eat_ident("struct")) != nullptr) {
    d.kind = DataKind::Struct;
  } else if ((d.keyword = in.eat_ident("enum")) != nullptr) {
    d.kind = DataKind::Enum;
  } else if (in.peek_ident("union") && in.peek(1) != nullptr && in.peek(1)->is_ident()) {
    // `union` is a keyword only in front of the item's name.
    d.keyword = in.next();
    d.kind = DataKind::Union;
  } else {
    return in.error("expected `struct`, `enum` or `union`");
  }
  PM_TRY(d.ident, parse_ident(in));
  PM_TRY_STATUS(parse_generics_into(in, d.generics));
  switch (d.kind) {
    case DataKind::Struct:
      PM_TRY_STATUS(parse_struct_body(in, d));
      break;
    case DataKind::Enum: {
      PM_TRY_STATUS(parse_where_clause(in, d.generics));
      PM_TRY(const Token* body, expect_body(in));
      PM_TRY_STATUS(parse_variants(*body, d.variants));
      break;
    }
    case DataKind::Union: {
      PM_TRY_STATUS(parse_where_clause(in, d.generics));
      PM_TRY(const Token* body, expect_body(in));
      PM_TRY_STATUS(parse_named_fields(*body, d.fields));
      break;
    }
  }
  return in.expect_end();
}

}  // namespace

Result<DeriveInput> parse_derive_input(TokenStream tokens) {
  // Parse in place: every node points into `d.tokens`, whose storage stays
  // put when `d` is moved into the result.
  DeriveInput d;
  d.tokens = std::move(tokens);
  PM_TRY_STATUS(parse_item(d));
  return d;
}

}  // namespace pm::syntax
