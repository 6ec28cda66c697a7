//! Moves token streams across the C ABI: flattens the compiler's tokens into
//! records for the core and rebuilds the compiler's tokens from the core's
//! records.
//!
//! Every method of a `proc_macro` object that needs the compiler is a round
//! trip into it, so both directions touch each token once, keep the input's
//! token objects for reuse, and hand each group's contents over in one call.
//!
//! This crate is normally built without optimisation (cargo builds proc-macro
//! crates at opt-level 0 in every profile), so the per-token loops avoid what
//! costs a call there: they index slices rather than `Vec`s, keep the
//! innermost group's end in a local, check sizes once per stream instead of
//! once per token, and do the structural work on a single stack of trees.

use std::fmt::Write;

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

use crate::ffi;

/// The input as the core sees it, plus what is needed to map the core's
/// answer back: the input's own trees, which the span handles point into.
///
/// The core only copies span handles, and most output tokens are either
/// copies of input trees (which keep their spans) or carry the call site, so
/// a span is asked of the compiler only when an output token needs it. Handle
/// 0 is the call site; record `k` has the handles `1 + 3k` (its whole span),
/// `2 + 3k` and `3 + 3k` (a group's opening and closing delimiter).
pub(crate) struct Input {
    pub records: Vec<ffi::Token>,
    pub pool: String,
    /// Indexed like `records`.
    trees: Vec<TokenTree>,
}

/// The largest record count whose span handles all fit a `u32`.
const MAX_RECORDS: usize = (u32::MAX as usize - 3) / 3;

fn too_large(what: &str) -> ! {
    panic!("internal error: {} too large for the derive core", what)
}

fn delimiter_code(d: Delimiter) -> u8 {
    match d {
        Delimiter::Parenthesis => ffi::DELIM_PAREN,
        Delimiter::Bracket => ffi::DELIM_BRACKET,
        Delimiter::Brace => ffi::DELIM_BRACE,
        Delimiter::None => ffi::DELIM_NONE,
    }
}

pub(crate) fn flatten(stream: TokenStream) -> Input {
    let mut input = Input {
        records: Vec::new(),
        pool: String::new(),
        trees: Vec::new(),
    };
    // The iterators of the enclosing groups with their records; `group` is the
    // record of the group being read (usize::MAX at the top level).
    let mut outer: Vec<(proc_macro::token_stream::IntoIter, usize)> = Vec::new();
    let mut iter = stream.into_iter();
    let mut group = usize::MAX;
    loop {
        let tree = match iter.next() {
            Some(tree) => tree,
            None => match outer.pop() {
                Some((it, g)) => {
                    // Sizes are checked once at the end; a truncated count
                    // here is caught there.
                    let inside = input.records.len() - group - 1;
                    input.records[group].len = inside as u32;
                    iter = it;
                    group = g;
                    continue;
                }
                None => break,
            },
        };
        // Handles and offsets are cast unchecked and validated below.
        let span = (1 + 3 * input.records.len()) as u32;
        let mut rec = ffi::Token {
            kind: ffi::KIND_PUNCT,
            delim: 0,
            spacing: 0,
            raw: 0,
            ch: 0,
            len: 0,
            span,
            open_span: 0,
            close_span: 0,
            src: 0,
            text_off: 0,
            text_len: 0,
        };
        match &tree {
            TokenTree::Group(g) => {
                rec.kind = ffi::KIND_GROUP;
                rec.delim = delimiter_code(g.delimiter());
                rec.open_span = span + 1;
                rec.close_span = span + 2;
                let contents = g.stream().into_iter();
                outer.push((std::mem::replace(&mut iter, contents), group));
                group = input.records.len();
            }
            TokenTree::Ident(i) => {
                rec.kind = ffi::KIND_IDENT;
                let start = input.pool.len();
                let _ = write!(input.pool, "{}", i);
                // The compiler prints a raw identifier with its prefix; the
                // core keeps the flag and the bare name apart.
                if input.pool.as_bytes()[start..].starts_with(b"r#") {
                    input.pool.replace_range(start..start + 2, "");
                    rec.raw = 1;
                }
                rec.text_off = start as u32;
                rec.text_len = (input.pool.len() - start) as u32;
            }
            TokenTree::Punct(p) => {
                rec.ch = p.as_char() as u32;
                if p.spacing() == Spacing::Joint {
                    rec.spacing = ffi::SPACING_JOINT;
                }
            }
            TokenTree::Literal(l) => {
                rec.kind = ffi::KIND_LITERAL;
                let start = input.pool.len();
                let _ = write!(input.pool, "{}", l);
                rec.text_off = start as u32;
                rec.text_len = (input.pool.len() - start) as u32;
            }
        }
        input.records.push(rec);
        input.trees.push(tree);
    }
    // Every count, offset and handle above is at most one of these.
    if input.records.len() > MAX_RECORDS {
        too_large("token count");
    }
    if u32::try_from(input.pool.len()).is_err() {
        too_large("token text");
    }
    input
}

fn malformed(what: &str) -> ! {
    panic!(
        "internal error: malformed token output from the derive core: {}",
        what
    )
}

fn make_literal(text: &str, span: Span) -> TokenTree {
    // Parsing is the one constructor that takes any literal's source text as
    // is, a leading minus sign included.
    let mut lit = match text.parse::<Literal>() {
        Ok(l) => l,
        Err(_) => panic!(
            "internal error: the derive core made an invalid literal `{}`",
            text
        ),
    };
    lit.set_span(span);
    TokenTree::Literal(lit)
}

fn make_delimiter(code: u8) -> Delimiter {
    match code {
        ffi::DELIM_PAREN => Delimiter::Parenthesis,
        ffi::DELIM_BRACKET => Delimiter::Bracket,
        ffi::DELIM_BRACE => Delimiter::Brace,
        ffi::DELIM_NONE => Delimiter::None,
        _ => malformed("delimiter"),
    }
}

/// The spans behind the handles, asked of the compiler once each and only
/// when an output token needs one.
struct Spans<'a> {
    trees: &'a [TokenTree],
    call_site: Span,
    /// Indexed by handle - 1, made on the first use: most outputs use no
    /// input span outside the input trees they copy.
    known: Vec<Option<Span>>,
}

impl Spans<'_> {
    fn get(&mut self, handle: u32) -> Span {
        if handle == 0 {
            return self.call_site;
        }
        let k = handle as usize - 1;
        if self.known.is_empty() {
            self.known = vec![None; 3 * self.trees.len()];
        }
        match self.known.get(k) {
            Some(Some(s)) => return *s,
            Some(None) => {}
            None => malformed("span handle"),
        }
        // In range: `known` has three entries per tree.
        let span = match (&self.trees[k / 3], k % 3) {
            (tree, 0) => tree.span(),
            (TokenTree::Group(g), 1) => g.span_open(),
            (TokenTree::Group(g), _) => g.span_close(),
            _ => malformed("span handle"),
        };
        self.known[k] = Some(span);
        span
    }
}

pub(crate) fn rebuild(input: &Input, out: &ffi::Output) -> TokenStream {
    let toks = out.tokens();
    let pool = match std::str::from_utf8(out.pool()) {
        Ok(p) => p,
        Err(_) => malformed("text encoding"),
    };
    let trees: &[TokenTree] = &input.trees;
    let mut spans = Spans {
        trees,
        call_site: Span::call_site(),
        known: Vec::new(),
    };
    let n = toks.len();
    // The finished trees of every open group, outermost first; `open` holds,
    // per open group, where its trees start, its record and the end of the
    // group around it. `end` is one past the innermost open group's records.
    let mut items: Vec<TokenTree> = Vec::with_capacity(n);
    let mut open: Vec<(usize, usize, usize)> = Vec::new();
    let mut end = n;
    let mut i = 0;
    loop {
        while i == end {
            let (first, at, outer_end) = match open.pop() {
                Some(frame) => frame,
                None => return items.into_iter().collect(),
            };
            let rec = &toks[at];
            let stream = if first == items.len() {
                TokenStream::new()
            } else {
                items.drain(first..).collect()
            };
            let mut g = Group::new(make_delimiter(rec.delim), stream);
            // The compiler derives both delimiter spans from the whole span.
            g.set_span(spans.get(rec.span));
            items.push(TokenTree::Group(g));
            end = outer_end;
        }
        let rec = &toks[i];
        let next = if rec.kind == ffi::KIND_GROUP {
            i + 1 + rec.len as usize
        } else {
            i + 1
        };
        if next > end {
            malformed("group length");
        }
        if rec.src != 0 {
            // An unchanged copy of an input token (a group with its whole tree).
            match trees.get(rec.src as usize - 1) {
                Some(tree) => items.push(tree.clone()),
                None => malformed("source index"),
            }
            i = next;
            continue;
        }
        if rec.kind == ffi::KIND_GROUP {
            open.push((items.len(), i, end));
            end = next;
            i += 1;
            continue;
        }
        let span = spans.get(rec.span);
        let tree = match rec.kind {
            ffi::KIND_PUNCT => {
                if rec.ch == 0 || rec.ch > 0x7f {
                    malformed("punctuation character");
                }
                let spacing = match rec.spacing {
                    ffi::SPACING_ALONE => Spacing::Alone,
                    ffi::SPACING_JOINT => Spacing::Joint,
                    _ => malformed("spacing"),
                };
                let mut p = Punct::new(rec.ch as u8 as char, spacing);
                p.set_span(span);
                TokenTree::Punct(p)
            }
            ffi::KIND_IDENT | ffi::KIND_LITERAL => {
                let start = rec.text_off as usize;
                let text = match pool.get(start..start + rec.text_len as usize) {
                    Some(t) => t,
                    None => malformed("text range"),
                };
                if rec.kind == ffi::KIND_LITERAL {
                    make_literal(text, span)
                } else if rec.raw != 0 {
                    TokenTree::Ident(Ident::new_raw(text, span))
                } else {
                    TokenTree::Ident(Ident::new(text, span))
                }
            }
            _ => malformed("token kind"),
        };
        items.push(tree);
        i = next;
    }
}
