//! Compiles the C++ core into a static library for the proc-macro crate.
//!
//! The sources and the compiler flags come from `src/sources.txt` and
//! `src/flags.txt`, the same lists that the CMake build reads, so the two
//! builds cannot drift apart.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Mutex;
use std::thread;

// Cargo asks for OPT_LEVEL=0 when it builds a proc-macro crate in a debug
// profile, but the core then runs unoptimised on every derive of every
// dependent crate. -O1 takes the core's share of checking a derive-heavy crate
// from about 8% to about 1% for some 10% more compile time of the core; -O2
// adds compile time again for a further half a percent.
const OPT_FLAG: &str = "-O1";

fn read_list(root: &Path, name: &str) -> Vec<String> {
    let path = root.join(name);
    let text = fs::read_to_string(&path)
        .unwrap_or_else(|e| panic!("cannot read {}: {}", path.display(), e));
    text.lines()
        .map(str::trim)
        .filter(|l| !l.is_empty() && !l.starts_with('#'))
        .map(String::from)
        .collect()
}

fn watch_tree(dir: &Path) {
    let mut pending = vec![dir.to_path_buf()];
    while let Some(d) = pending.pop() {
        let entries = match fs::read_dir(&d) {
            Ok(e) => e,
            Err(_) => continue,
        };
        for entry in entries.flatten() {
            let path = entry.path();
            if path.is_dir() {
                pending.push(path);
            } else {
                println!("cargo:rerun-if-changed={}", path.display());
            }
        }
    }
}

fn object_name(source: &str) -> String {
    let stem = source.trim_end_matches(".cpp").replace(['/', '\\'], "_");
    format!("{}.o", stem)
}

fn main() {
    let root = PathBuf::from(env::var("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var("OUT_DIR").expect("OUT_DIR"));
    let cxx = env::var("CXX").unwrap_or_else(|_| String::from("c++"));
    let jobs = env::var("NUM_JOBS")
        .ok()
        .and_then(|j| j.parse::<usize>().ok())
        .unwrap_or(1)
        .max(1);

    println!("cargo:rerun-if-env-changed=CXX");
    // Every file of the core, the two lists among them.
    watch_tree(&root.join("src"));

    let sources = read_list(&root, "src/sources.txt");
    let flags = read_list(&root, "src/flags.txt");
    let include = root.join("src");

    let next = AtomicUsize::new(0);
    let failures: Mutex<Vec<String>> = Mutex::new(Vec::new());
    thread::scope(|s| {
        for _ in 0..jobs.min(sources.len()) {
            s.spawn(|| loop {
                let i = next.fetch_add(1, Ordering::Relaxed);
                let source = match sources.get(i) {
                    Some(src) => src,
                    None => break,
                };
                let object = out_dir.join(object_name(source));
                let result = Command::new(&cxx)
                    .arg("-c")
                    .arg(root.join(source))
                    .arg("-o")
                    .arg(&object)
                    .arg("-I")
                    .arg(&include)
                    .arg("-fPIC")
                    .arg(OPT_FLAG)
                    .args(&flags)
                    .output();
                let report = match result {
                    Ok(o) if o.status.success() => continue,
                    Ok(o) => format!(
                        "{} failed on {}:\n{}{}",
                        cxx,
                        source,
                        String::from_utf8_lossy(&o.stdout),
                        String::from_utf8_lossy(&o.stderr)
                    ),
                    Err(e) => format!("cannot run {} on {}: {}", cxx, source, e),
                };
                failures
                    .lock()
                    .unwrap_or_else(|p| p.into_inner())
                    .push(report);
            });
        }
    });
    let failures = failures.into_inner().unwrap_or_else(|p| p.into_inner());
    if !failures.is_empty() {
        for f in &failures {
            eprintln!("{}", f);
        }
        panic!(
            "the C++ core did not compile ({} of {} files failed)",
            failures.len(),
            sources.len()
        );
    }

    let archive = out_dir.join("libpm_core.a");
    let _ = fs::remove_file(&archive);
    let status = Command::new("ar")
        .arg("crs")
        .arg(&archive)
        .args(sources.iter().map(|s| out_dir.join(object_name(s))))
        .status()
        .unwrap_or_else(|e| panic!("cannot run ar: {}", e));
    if !status.success() {
        panic!("ar failed to build {}", archive.display());
    }

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=pm_core");
    let target = env::var("TARGET").unwrap_or_default();
    let runtime = if target.contains("apple") || target.contains("freebsd") {
        "c++"
    } else {
        "stdc++"
    };
    println!("cargo:rustc-link-lib=dylib={}", runtime);
}
