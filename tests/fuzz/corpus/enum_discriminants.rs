#[repr(u8)]
#[derive(Contiguous)]
enum E { A = 1, B, C = 0x10 | 2, D = (-1i8) as u8, E = b'x', F = 1 << 3 }
