//! Explicit discriminants on enums with fields need rustc 1.66; the tests of
//! them build only where the compiler has them.

use std::env;
use std::process::Command;

fn main() {
    let rustc = env::var("RUSTC").unwrap_or_else(|_| "rustc".into());
    let minor = Command::new(rustc)
        .arg("--version")
        .output()
        .ok()
        .and_then(|out| String::from_utf8(out.stdout).ok())
        .and_then(|v| v.split('.').nth(1).and_then(|m| m.parse::<u32>().ok()))
        .unwrap_or(0);
    // Older cargo warns about a check-cfg line it does not know yet.
    if minor >= 80 {
        println!("cargo:rustc-check-cfg=cfg(explicit_discriminants)");
    }
    if minor >= 66 {
        println!("cargo:rustc-cfg=explicit_discriminants");
    }
}
