#[repr(transparent)]
enum Single { Only(::core::num::Wrapping<u32>) }
