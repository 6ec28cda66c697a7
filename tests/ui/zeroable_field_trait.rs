// Only the zero variant's fields must be Zeroable.
#[derive(pelmeth::Zeroable)]
#[repr(u8)]
enum Zero {
    A(String),
//~^ ERROR the trait bound `String: Zeroable` is not satisfied
//~| SPAN String
    B,
}

#[derive(pelmeth::Zeroable)]
#[repr(u8)]
enum Other {
    A(u32, f32),
    B(String),
}

#[derive(pelmeth::Zeroable)]
struct S {
    a: u8,
    b: &'static u8,
//~^ ERROR the trait bound `&'static u8: Zeroable` is not satisfied
//~| SPAN &'static u8
}
