#[repr(C)]
struct G<'a, 'b: 'a, T: Copy + 'static = u32, const N: usize = 4>
where
    T: ::pelmeth::Pod,
    for<'c> &'c T: Sized,
{
    a: &'a [T; N],
    b: Option<Box<dyn Fn(&'b str) -> Result<(), ()> + Send>>,
}
