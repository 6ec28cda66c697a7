// An enum derives Zeroable through the variant whose discriminant is 0.
#[derive(pelmeth::Zeroable)]
//~^ ERROR No variant's discriminant is 0
//~| SPAN pelmeth::Zeroable
#[repr(u8)]
enum NoZero {
    A = 1,
    B = 2,
}

const X: u8 = 1;

// A discriminant before the zero variant must be evaluable ...
#[derive(pelmeth::Zeroable)]
//~^ ERROR Not an integer expression
//~| SPAN pelmeth::Zeroable
#[repr(u8)]
enum Before {
    A = X,
    B = 0,
}

// ... one after it is never looked at.
#[derive(pelmeth::Zeroable)]
#[repr(u8)]
enum After {
    A = 0,
    B = X,
}
