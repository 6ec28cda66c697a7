#[repr(u32)]
pub enum Digit { Zero = 5, One, Two, Three }
