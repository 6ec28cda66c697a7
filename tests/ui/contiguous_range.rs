// Every value from the smallest discriminant to the largest must be one.
#[derive(Clone, Copy, pelmeth::Contiguous)]
//~^ ERROR Contiguous requires the enum discriminants to be contiguous
//~| SPAN pelmeth::Contiguous
#[repr(u8)]
enum Gap {
    A = 0,
    B = 2,
}

// The compiler refuses an integer representation on an enum without
// variants; the derive refuses the empty range.
#[derive(Clone, Copy, pelmeth::Contiguous)]
//~^ ERROR Contiguous requires the enum discriminants to be contiguous
//~| SPAN pelmeth::Contiguous
#[repr(u8)]
//~^ ERROR unsupported representation for zero-variant enum
//~| SPAN u8
enum Empty {}

#[derive(Clone, Copy, pelmeth::Contiguous)]
//~^ ERROR Not an integer expression
//~| SPAN pelmeth::Contiguous
#[repr(u8)]
enum Sum {
    A = 1 + 1,
    B,
}

#[derive(Clone, Copy, pelmeth::Contiguous)]
#[repr(u128)]
enum Large {
    A = 170141183460469231731687303715884105728,
//~^ ERROR number too large to fit in target type
//~| SPAN 170141183460469231731687303715884105728
}
