#[repr(u8)]
#[zeroable(bound = "")]
pub enum Level<T> { Zero = 0, One(T) = 1, Two { t: T } }
