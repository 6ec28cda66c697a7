// Errors of the enum generators. The compiler refuses this first enum too.
#[derive(Clone, Copy, pelmeth::CheckedBitPattern)]
//~^ ERROR enums with more than one variant cannot be transparent
//~| SPAN pelmeth::CheckedBitPattern
#[repr(transparent)]
enum Two {
//~^ ERROR transparent enum needs exactly one variant, but has 2
//~| SPAN enum Two
    A(u8),
    B(u8),
}

#[derive(Clone, Copy, pelmeth::CheckedBitPattern)]
//~^ ERROR Not an integer expression
//~| SPAN pelmeth::CheckedBitPattern
#[repr(u8)]
enum Fieldless {
    A = 1 + 1,
    B,
}

// The first variant whose discriminant cannot be evaluated is reported.
#[derive(Clone, Copy, pelmeth::CheckedBitPattern)]
#[repr(C, u128)]
enum WithFields {
    A(u8) = 1,
    B(u16) = 170141183460469231731687303715884105728,
//~^ ERROR number too large to fit in target type
//~| SPAN 170141183460469231731687303715884105728
    C = 1 + 1,
}
