struct W<T, U>(T, U) where T: Iterator<Item = U> + ?Sized, U: for<'x> Fn(&'x u8) -> &'x u8, <T as Iterator>::Item: Copy,;
