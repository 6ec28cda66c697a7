//! Emits what the real `Zeroable` and `Pod` derives emit for a field-less
//! generic-free `#[repr(C)]` struct of `u32` fields, by formatting text.
extern crate proc_macro;
use proc_macro::{TokenStream, TokenTree};

fn item_name(input: TokenStream) -> String {
    let mut saw_keyword = false;
    for tt in input {
        if let TokenTree::Ident(i) = tt {
            let s = i.to_string();
            if saw_keyword {
                return s;
            }
            saw_keyword = s == "struct" || s == "enum" || s == "union";
        }
    }
    panic!("no item name")
}

fn expand(input: TokenStream, template: &str) -> TokenStream {
    let name = item_name(input);
    template.replace("NAME", &name).parse().unwrap()
}

#[proc_macro_derive(Zeroable)]
pub fn derive_zeroable(input: TokenStream) -> TokenStream {
    expand(input, include_str!("zeroable.rs.txt"))
}

#[proc_macro_derive(Pod)]
pub fn derive_pod(input: TokenStream) -> TokenStream {
    expand(input, include_str!("pod.rs.txt"))
}
