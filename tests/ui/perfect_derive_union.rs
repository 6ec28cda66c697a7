#[derive(pelmeth::Zeroable)]
//~^ ERROR perfect derive is not supported for unions
//~| SPAN pelmeth::Zeroable
#[zeroable(bound = "")]
union U {
    a: u32,
}
