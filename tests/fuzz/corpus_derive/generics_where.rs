#[repr(C)]
pub struct Grid<'a, T: Copy + 'a, const N: usize = 4>
where
    T: ::core::clone::Clone,
    for<'b> &'b T: Sized,
{
    pub cells: [T; N],
    marker: ::core::marker::PhantomData<&'a T>,
}
