//! Moves token streams across the C ABI: flattens the compiler's tokens into
//! records for the core and rebuilds the compiler's tokens from the core's
//! records.
//!
//! Every method of a `proc_macro` object is a round trip into the compiler,
//! so both directions touch each token once, keep the input's token objects
//! for reuse, and build each group's contents as one `Vec` collected at once.

use std::fmt::Write;

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

use crate::ffi;

/// The input as the core sees it, plus what is needed to map the core's
/// answer back: the spans behind the span handles and the input's own trees.
pub(crate) struct Input {
    pub records: Vec<ffi::Token>,
    pub pool: String,
    /// Indexed like `records`.
    trees: Vec<TokenTree>,
    /// Handle 0 is the call site.
    spans: Vec<Span>,
}

fn fits_u32(n: usize, what: &str) -> u32 {
    match u32::try_from(n) {
        Ok(v) => v,
        Err(_) => panic!("internal error: {} too large for the derive core", what),
    }
}

impl Input {
    fn span(&mut self, span: Span) -> u32 {
        self.spans.push(span);
        fits_u32(self.spans.len() - 1, "span table")
    }

    fn text(&mut self, start: usize) -> (u32, u32) {
        let off = fits_u32(start, "token text");
        let len = fits_u32(self.pool.len() - start, "token text");
        (off, len)
    }
}

pub(crate) fn flatten(stream: TokenStream) -> Input {
    let mut input = Input {
        records: Vec::new(),
        pool: String::new(),
        trees: Vec::new(),
        spans: vec![Span::call_site()],
    };
    // Open groups: the iterator over the contents and the group's record.
    let mut stack = vec![(stream.into_iter(), usize::MAX)];
    while let Some(top) = stack.last_mut() {
        let tree = match top.0.next() {
            Some(tree) => tree,
            None => {
                if let Some((_, group)) = stack.pop() {
                    if group != usize::MAX {
                        let inside = input.records.len() - group - 1;
                        input.records[group].len = fits_u32(inside, "token count");
                    }
                }
                continue;
            }
        };
        let mut rec = ffi::Token::default();
        match &tree {
            TokenTree::Group(g) => {
                rec.kind = ffi::KIND_GROUP;
                rec.delim = match g.delimiter() {
                    Delimiter::Parenthesis => ffi::DELIM_PAREN,
                    Delimiter::Bracket => ffi::DELIM_BRACKET,
                    Delimiter::Brace => ffi::DELIM_BRACE,
                    Delimiter::None => ffi::DELIM_NONE,
                };
                rec.span = input.span(g.span());
                rec.open_span = input.span(g.span_open());
                rec.close_span = input.span(g.span_close());
                stack.push((g.stream().into_iter(), input.records.len()));
            }
            TokenTree::Ident(i) => {
                rec.kind = ffi::KIND_IDENT;
                rec.span = input.span(i.span());
                let start = input.pool.len();
                let _ = write!(input.pool, "{}", i);
                // The compiler prints a raw identifier with its prefix; the
                // core keeps the flag and the bare name apart.
                if input.pool[start..].starts_with("r#") {
                    input.pool.replace_range(start..start + 2, "");
                    rec.raw = 1;
                }
                let (off, len) = input.text(start);
                rec.text_off = off;
                rec.text_len = len;
            }
            TokenTree::Punct(p) => {
                rec.kind = ffi::KIND_PUNCT;
                rec.ch = p.as_char() as u32;
                rec.spacing = match p.spacing() {
                    Spacing::Joint => ffi::SPACING_JOINT,
                    Spacing::Alone => ffi::SPACING_ALONE,
                };
                rec.span = input.span(p.span());
            }
            TokenTree::Literal(l) => {
                rec.kind = ffi::KIND_LITERAL;
                rec.span = input.span(l.span());
                let start = input.pool.len();
                let _ = write!(input.pool, "{}", l);
                let (off, len) = input.text(start);
                rec.text_off = off;
                rec.text_len = len;
            }
        }
        input.records.push(rec);
        input.trees.push(tree);
    }
    input
}

fn malformed(what: &str) -> ! {
    panic!(
        "internal error: malformed token output from the derive core: {}",
        what
    )
}

struct Frame {
    items: Vec<TokenTree>,
    /// One past the group's last record.
    end: usize,
    /// The group's record; unused for the outermost frame.
    rec: usize,
}

impl Input {
    fn span_of(&self, handle: u32) -> Span {
        match self.spans.get(handle as usize) {
            Some(s) => *s,
            None => malformed("span handle"),
        }
    }
}

fn text_of<'a>(pool: &'a [u8], rec: &ffi::Token) -> &'a str {
    let start = rec.text_off as usize;
    let bytes = match start
        .checked_add(rec.text_len as usize)
        .and_then(|end| pool.get(start..end))
    {
        Some(b) => b,
        None => malformed("text range"),
    };
    match std::str::from_utf8(bytes) {
        Ok(s) => s,
        Err(_) => malformed("text encoding"),
    }
}

fn make_group(input: &Input, rec: &ffi::Token, items: Vec<TokenTree>) -> TokenTree {
    let delim = match rec.delim {
        ffi::DELIM_PAREN => Delimiter::Parenthesis,
        ffi::DELIM_BRACKET => Delimiter::Bracket,
        ffi::DELIM_BRACE => Delimiter::Brace,
        ffi::DELIM_NONE => Delimiter::None,
        _ => malformed("delimiter"),
    };
    let mut g = Group::new(delim, items.into_iter().collect());
    // The compiler derives both delimiter spans from the whole span.
    g.set_span(input.span_of(rec.span));
    TokenTree::Group(g)
}

fn make_leaf(input: &Input, pool: &[u8], rec: &ffi::Token) -> TokenTree {
    let span = input.span_of(rec.span);
    match rec.kind {
        ffi::KIND_IDENT => {
            let text = text_of(pool, rec);
            let ident = if rec.raw != 0 {
                Ident::new_raw(text, span)
            } else {
                Ident::new(text, span)
            };
            TokenTree::Ident(ident)
        }
        ffi::KIND_PUNCT => {
            let ch = match char::from_u32(rec.ch) {
                Some(c) => c,
                None => malformed("punctuation character"),
            };
            let spacing = match rec.spacing {
                ffi::SPACING_JOINT => Spacing::Joint,
                ffi::SPACING_ALONE => Spacing::Alone,
                _ => malformed("spacing"),
            };
            let mut p = Punct::new(ch, spacing);
            p.set_span(span);
            TokenTree::Punct(p)
        }
        ffi::KIND_LITERAL => {
            let text = text_of(pool, rec);
            // Parsing is the one constructor that takes any literal's source
            // text as is, a leading minus sign included.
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
        _ => malformed("token kind"),
    }
}

pub(crate) fn rebuild(input: &Input, out: &ffi::Output) -> TokenStream {
    let toks = out.tokens();
    let pool = out.pool();
    let n = toks.len();
    let mut stack = vec![Frame {
        items: Vec::new(),
        end: n,
        rec: usize::MAX,
    }];
    let mut i = 0;
    loop {
        // Close every group that ends here.
        while stack.len() > 1 && stack[stack.len() - 1].end == i {
            let frame = match stack.pop() {
                Some(f) => f,
                None => unreachable!(),
            };
            let group = make_group(input, &toks[frame.rec], frame.items);
            let parent = stack.len() - 1;
            stack[parent].items.push(group);
        }
        if i == n {
            break;
        }
        let top = stack.len() - 1;
        let rec = &toks[i];
        let inside = if rec.kind == ffi::KIND_GROUP {
            rec.len as usize
        } else {
            0
        };
        let end = match i.checked_add(1 + inside) {
            Some(e) if e <= stack[top].end => e,
            _ => malformed("group length"),
        };
        if rec.src != 0 {
            // An unchanged copy of an input token (a group with its whole tree).
            match input.trees.get(rec.src as usize - 1) {
                Some(tree) => stack[top].items.push(tree.clone()),
                None => malformed("source index"),
            }
            i = end;
        } else if rec.kind == ffi::KIND_GROUP {
            stack.push(Frame {
                items: Vec::with_capacity(inside.min(64)),
                end,
                rec: i,
            });
            i += 1;
        } else {
            let leaf = make_leaf(input, pool, rec);
            stack[top].items.push(leaf);
            i = end;
        }
    }
    match stack.pop() {
        Some(root) => root.items.into_iter().collect(),
        None => TokenStream::new(),
    }
}
