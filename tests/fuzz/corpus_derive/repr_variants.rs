#[repr(transparent, u64)]
#[repr(C, isize)]
#[repr(Rust)]
enum Many<T> { A(T) = 1 + 2, B { x: [T; 3] } = -7 }
