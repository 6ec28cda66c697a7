// Pod is for structs only.
#[derive(pelmeth::Pod)]
//~^ ERROR Deriving Pod is not supported for enums
//~| SPAN pelmeth::Pod
#[repr(C)]
enum E {
    A,
}

#[derive(pelmeth::Pod)]
//~^ ERROR Deriving Pod is not supported for unions
//~| SPAN pelmeth::Pod
#[repr(C)]
union U {
    a: u32,
}
