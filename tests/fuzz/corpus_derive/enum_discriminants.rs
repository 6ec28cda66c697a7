#[repr(i16)]
#[allow(dead_code)]
enum Level { Low = -3, Mid, High = 0x10, Byte = b'x' as i16, Top = 1_000i16 }
