// Malformed representation attributes: the compiler reports its own error,
// and the derive reports its own reading of the attribute beside it.
#[derive(pelmeth::Pod)]
#[repr]
//~^ ERROR expected attribute arguments in parentheses: #[repr(...)]
//~| SPAN repr
//~^^^ ERROR malformed `repr` attribute input
//~| SPAN #[repr]
struct Bare(u8);

#[derive(pelmeth::Pod)]
#[repr = "C"]
//~^ ERROR expected parentheses: #[repr(...)]
//~| SPAN =
//~^^^ ERROR malformed `repr` attribute input
//~| SPAN #[repr = "C"]
struct NameValue(u8);

#[derive(pelmeth::Pod)]
#[repr(8)]
//~^ ERROR expected identifier
//~| SPAN 8
//~^^^ ERROR meta item in `repr` must be an identifier
//~| SPAN #[repr(8)]
struct Literal(u8);

#[derive(pelmeth::Pod)]
#[repr(crate)]
//~^ ERROR expected identifier, found keyword `crate`
//~| SPAN crate
//~^^^ ERROR unrecognized representation hint
//~| SPAN crate
struct Keyword(u8);

#[derive(pelmeth::Pod)]
#[repr(foo)]
//~^ ERROR unexpected end of input, unrecognized representation hint
//~| SPAN )
//~^^^ ERROR unrecognized representation hint
//~| SPAN foo
struct Unknown(u8);

#[derive(pelmeth::Pod)]
#[repr(Rust, C)]
//~^ ERROR unrecognized representation hint
//~| SPAN ,
//~^^^ ERROR conflicting representation hints
//~| SPAN Rust
struct UnknownBeforeMore(u8);

#[derive(pelmeth::Pod)]
#[repr(align)]
//~^ ERROR unexpected end of input, expected parentheses
//~| SPAN )
//~^^^ ERROR invalid `repr(align)` attribute: `align` needs an argument
//~| SPAN align
struct AlignBare(u8);

#[derive(pelmeth::Pod)]
#[repr(packed())]
//~^ ERROR unexpected end of input, expected integer literal
//~| SPAN )
//~^^^ ERROR incorrect `repr(packed)` attribute format: `packed` takes exactly one parenthesized argument, or no parentheses at all
//~| SPAN packed()
struct PackedEmpty(u8);

#[derive(pelmeth::Pod)]
#[repr(align(x))]
//~^ ERROR expected integer literal
//~| SPAN x
//~^^^ ERROR incorrect `repr(align)` attribute format: `align` expects a literal integer as argument
//~| SPAN x
struct AlignPath(u8);

#[derive(pelmeth::Pod)]
#[repr(align(-1))]
//~^ ERROR invalid digit found in string
//~| SPAN -
//~^^^ ERROR expected a literal (`1u8`, `1.0f32`, `"string"`, etc.) here, found expression
//~| SPAN -1
struct AlignNegative(u8);

#[derive(pelmeth::Pod)]
#[repr(packed(4294967296))]
//~^ ERROR number too large to fit in target type
//~| SPAN 4294967296
//~^^^ ERROR invalid `repr(packed)` attribute: larger than 2^29
//~| SPAN 4294967296
struct PackedTooLarge(u8);

#[derive(pelmeth::Pod)]
#[repr(align(8, 16))]
//~^ ERROR unexpected token, expected `)`
//~| SPAN ,
//~^^^ ERROR incorrect `repr(align)` attribute format: `align` takes exactly one argument in parentheses
//~| SPAN align(8, 16)
struct AlignTwoValues(u8);
