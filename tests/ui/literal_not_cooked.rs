// Numbers and bytes that the compiler reports as malformed still reach the
// derives, which refuse them with their usual errors.
#[derive(Clone, Copy, pelmeth::Contiguous)]
//~^ ERROR Not an integer expression
//~| SPAN pelmeth::Contiguous
#[repr(u8)]
enum Byte {
    A = b'\Q',
    //~^ ERROR unknown byte escape: `Q`
    //~| SPAN Q
}
#[derive(Clone, Copy, pelmeth::Contiguous)]
//~^ ERROR Not an integer expression
//~| SPAN pelmeth::Contiguous
#[repr(u8)]
enum Digits {
    A = 0x,
    //~^ ERROR no valid digits found for number
    //~| SPAN 0x
}
#[derive(pelmeth::Zeroable)]
#[repr(align(0b12))]
//~^ ERROR invalid digit for a base 2 literal
//~| SPAN 2
//~^^^ ERROR expected integer literal
//~| SPAN 0b12
//~^^^^^ ERROR invalid `repr(align)` attribute: not an unsuffixed integer
//~| SPAN 0b12
struct Align;
