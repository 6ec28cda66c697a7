// A discriminant substituted by `macro_rules!` reaches the derive inside
// invisible delimiters, even a `literal` fragment, and is not evaluated.
macro_rules! discriminant {
    ($name:ident, $l:literal) => {
        #[derive(Clone, Copy, pelmeth::Contiguous)]
        //~^ ERROR Not an integer expression
        //~| SPAN pelmeth::Contiguous
        #[repr(u8)]
        pub enum $name {
            A = $l,
            B,
        }
    };
}
discriminant!(E, 3);
