#[repr(«u8»)]
#[zeroable(bound = «"T: Copy"»)]
#[pelmeth(crate = «"::a::b"»)]
enum Macro<«'a», «T»> { A = «0», B(«&'a T») = «-«1»», C { c: «[u8; «2»]» } }
