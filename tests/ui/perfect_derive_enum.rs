// An empty bound string on an enum without a zero variant: no fields to bound.
#[derive(pelmeth::Zeroable)]
//~^ ERROR perfect derive is not supported for enums
//~| SPAN pelmeth::Zeroable
#[zeroable(bound = "")]
enum E {
    A = 1,
}
