//! Compiles the C++ core into a static library for the proc-macro crate.
//!
//! The sources and the compiler flags come from `src/sources.txt` and
//! `src/flags.txt`, the same lists that the CMake build reads, so the two
//! builds cannot drift apart.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Child, Command, Stdio};

// Cargo builds proc-macro crates at opt-level 0 in every profile, but the core
// then runs unoptimised on every derive of every dependent crate, at every
// rebuild of that crate, so it is optimised, at the level that buys the most
// per second of its compile. Measured with tools/bench-expansion.sh and the
// core compiled as one unit (bench/README.md): with g++ 12 a derive costs the
// compiler 321k instructions beyond the floor at -O0, 154k at -O1 and 147k
// at -O2, for 1.8, 3.2 and 5.6 s of CPU; -Os takes 4.4 s. With clang++ 14,
// -Os compiles in 3.8 s against -O1's 4.6 (its inliner does less), for 152k.
const GCC_OPT_FLAG: &str = "-O1";
const CLANG_OPT_FLAG: &str = "-Os";

// At most this many compiler processes, however many jobs cargo offers
// (PM_CORE_UNITS overrides it, for measuring).
const MAX_UNITS: usize = 3;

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

/// Splits the sources, in list order, into `parts` runs of about equal
/// compile cost. The cost is estimated from the size: a byte of the rule sets
/// and of the derive layer (src/traits, src/lib), dense in templates and
/// generated-code builders, costs the compiler about half as much again as a
/// byte of the lexer or the parser (measured with g++ 12 at -O1).
fn split_units(root: &Path, sources: &[String], parts: usize) -> Vec<Vec<String>> {
    let sizes: Vec<u64> = sources
        .iter()
        .map(|s| {
            let bytes = fs::metadata(root.join(s))
                .map(|m| m.len())
                .unwrap_or(1)
                .max(1);
            if s.starts_with("src/traits/") || s.starts_with("src/lib/") {
                bytes * 3
            } else {
                bytes * 2
            }
        })
        .collect();
    let total: u64 = sizes.iter().sum();
    let mut units: Vec<Vec<String>> = Vec::new();
    let mut done = 0u64;
    for (source, size) in sources.iter().zip(&sizes) {
        // Unit k takes the files whose middle falls in its share of the cost.
        let k = ((done + size / 2) * parts as u64 / total) as usize;
        if units.len() <= k {
            units.push(Vec::new());
        }
        units.last_mut().unwrap().push(source.clone());
        done += size;
    }
    units
}

// Put first in every unit, so that a compiler without C++20 fails with one
// recognisable line instead of a page of template errors.
const CXX20_GUARD: &str = "#if __cplusplus < 201709L\n\
#error pelmeth-derive needs a C++20 compiler\n\
#endif\n";
const NOT_RUN: &str = "cannot run the C++ compiler ";

/// Whether the report says that the compiler itself is missing or too old,
/// rather than that a source file has an error.
fn unusable_compiler(report: &str) -> bool {
    report.starts_with(NOT_RUN)
        || report.contains("needs a C++20 compiler")
        // GCC: "unrecognized command-line option '-std=c++20'"; Clang:
        // "invalid value 'c++20' in '-std=c++20'".
        || report.contains("-std=c++20'")
}

/// The first line of `cxx --version`, to name the compiler in an error.
fn compiler_version(cxx: &[String]) -> String {
    Command::new(&cxx[0])
        .args(&cxx[1..])
        .arg("--version")
        .output()
        .ok()
        .and_then(|o| {
            String::from_utf8_lossy(&o.stdout)
                .lines()
                .next()
                .map(str::to_owned)
        })
        .unwrap_or_default()
}

struct Compiler<'a> {
    root: &'a Path,
    out_dir: &'a Path,
    /// The program and any words that `CXX` gives before the flags
    /// (`CXX="ccache g++"`).
    cxx: &'a [String],
    opt: &'a str,
    flags: &'a [String],
    /// `CXXFLAGS`, last, so that they override ours.
    user_flags: &'a [String],
    include: &'a Path,
}

impl Compiler<'_> {
    /// Starts compiling one file, with its report captured.
    fn start(&self, source: &Path, object: &Path) -> Result<Child, String> {
        Command::new(&self.cxx[0])
            .args(&self.cxx[1..])
            .arg("-c")
            .arg(source)
            .arg("-o")
            .arg(object)
            .arg("-I")
            .arg(self.include)
            .arg("-fPIC")
            .arg(self.opt)
            .args(self.flags)
            .args(self.user_flags)
            .stdout(Stdio::piped())
            .stderr(Stdio::piped())
            .spawn()
            .map_err(|e| format!("{}{}: {}", NOT_RUN, self.cxx.join(" "), e))
    }

    /// Waits for a compile that `start` began; `Err` carries the compiler's report.
    fn finish(&self, child: Child, source: &Path) -> Result<(), String> {
        match child.wait_with_output() {
            Ok(o) if o.status.success() => Ok(()),
            Ok(o) => Err(format!(
                "{} failed on {}:\n{}{}",
                self.cxx.join(" "),
                source.display(),
                String::from_utf8_lossy(&o.stdout),
                String::from_utf8_lossy(&o.stderr)
            )),
            Err(e) => Err(format!("{}{}: {}", NOT_RUN, self.cxx.join(" "), e)),
        }
    }

    fn compile(&self, source: &Path, object: &Path) -> Result<(), String> {
        self.start(source, object)
            .and_then(|child| self.finish(child, source))
    }

    /// Where the unit of `files` named after `tag` is compiled from and to:
    /// the file itself when there is one, else a unity file that includes them.
    fn unit_paths(&self, files: &[String], tag: &str) -> Result<(PathBuf, PathBuf), String> {
        if files.len() == 1 {
            return Ok((
                self.root.join(&files[0]),
                self.out_dir.join(object_name(&files[0])),
            ));
        }
        let mut text = String::from(CXX20_GUARD);
        for f in files {
            text.push_str(&format!("#include \"{}\"\n", self.root.join(f).display()));
        }
        let source = self.out_dir.join(format!("unit_{}.cpp", tag));
        fs::write(&source, text)
            .map_err(|e| format!("cannot write {}: {}", source.display(), e))?;
        Ok((source, self.out_dir.join(format!("unit_{}.o", tag))))
    }
}

impl Compiler<'_> {
    /// Compiles `files` as one unit named after `tag`, one process at a time.
    fn unit(
        &self,
        files: &[String],
        tag: &str,
        built: &mut Vec<PathBuf>,
        errors: &mut Vec<String>,
    ) {
        match self.unit_paths(files, tag) {
            Ok((source, object)) => match self.compile(&source, &object) {
                Ok(()) => built.push(object),
                Err(report) => self.failed(files, tag, report, built, errors),
            },
            Err(e) => errors.push(e),
        }
    }

    /// After the unit of `files` failed with `report`: each file that the
    /// compiler complained about starts a unit of its own (an internal helper
    /// defined in two files is reported at the second); when only the first
    /// file or a header is to blame, the files are compiled one by one.
    fn failed(
        &self,
        files: &[String],
        tag: &str,
        report: String,
        built: &mut Vec<PathBuf>,
        errors: &mut Vec<String>,
    ) {
        if files.len() == 1 || unusable_compiler(&report) {
            // Splitting the unit would only repeat the same complaint per file.
            errors.push(report);
            return;
        }
        let mut starts: Vec<usize> = (1..files.len())
            .filter(|&k| report.contains(&format!("{}:", self.root.join(&files[k]).display())))
            .collect();
        if starts.is_empty() {
            // An error in the first file or in a header: every file on its own
            // reports where it is.
            starts = (1..files.len()).collect();
        }
        starts.insert(0, 0);
        starts.push(files.len());
        for (n, w) in starts.windows(2).enumerate() {
            self.unit(&files[w[0]..w[1]], &format!("{}_{}", tag, n), built, errors);
        }
    }
}

fn main() {
    let root = PathBuf::from(env::var("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var("OUT_DIR").expect("OUT_DIR"));
    // CXX may carry a launcher or options before the flags (`ccache g++`);
    // CXXFLAGS come after ours, so that they can override the level too.
    let words = |name: &str| -> Vec<String> {
        env::var(name)
            .unwrap_or_default()
            .split_whitespace()
            .map(String::from)
            .collect()
    };
    let mut cxx = words("CXX");
    if cxx.is_empty() {
        cxx.push(String::from("c++"));
    }
    let user_flags = words("CXXFLAGS");
    let jobs = env::var("NUM_JOBS")
        .ok()
        .and_then(|j| j.parse::<usize>().ok())
        .unwrap_or(1)
        .max(1);

    println!("cargo:rerun-if-env-changed=CXX");
    println!("cargo:rerun-if-env-changed=CXXFLAGS");
    // For measuring the trade-off of the levels without editing this file.
    println!("cargo:rerun-if-env-changed=PM_CORE_OPT");
    let opt = env::var("PM_CORE_OPT").unwrap_or_else(|_| {
        let level = if compiler_version(&cxx).contains("clang") {
            CLANG_OPT_FLAG
        } else {
            GCC_OPT_FLAG
        };
        String::from(level)
    });
    // Every file of the core, the two lists among them.
    watch_tree(&root.join("src"));

    let sources = read_list(&root, "src/sources.txt");
    let flags = read_list(&root, "src/flags.txt");
    let include = root.join("src");
    let compiler = Compiler {
        root: &root,
        out_dir: &out_dir,
        cxx: &cxx,
        opt: &opt,
        flags: &flags,
        user_flags: &user_flags,
        include: &include,
    };

    // The files are compiled as a few unity units (each includes a run of the
    // source files): every unit parses the standard headers and instantiates
    // the shared templates again, so more units buy wall time with CPU time
    // that a parallel build takes from the crates compiled beside this one.
    // A unit that does not compile as one, say because two files have internal
    // helpers of the same name, is compiled file by file instead; a real error
    // is then reported for its own file.
    println!("cargo:rerun-if-env-changed=PM_CORE_UNITS");
    let max_units = env::var("PM_CORE_UNITS")
        .ok()
        .and_then(|u| u.parse::<usize>().ok())
        .unwrap_or(MAX_UNITS);
    let parts = jobs.min(max_units).min(sources.len()).max(1);
    let units = split_units(&root, &sources, parts);
    // Every unit's compiler runs at once (there are no more of them than
    // jobs); a unit that fails is retried in pieces, one at a time.
    let started: Vec<_> = units
        .iter()
        .enumerate()
        .map(|(i, files)| {
            compiler
                .unit_paths(files, &i.to_string())
                .and_then(|(source, object)| {
                    let child = compiler.start(&source, &object)?;
                    Ok((source, object, child))
                })
        })
        .collect();
    let mut objects: Vec<PathBuf> = Vec::new();
    let mut failures: Vec<String> = Vec::new();
    for (i, job) in started.into_iter().enumerate() {
        match job
            .and_then(|(source, object, child)| compiler.finish(child, &source).map(|()| object))
        {
            Ok(object) => objects.push(object),
            Err(report) => compiler.failed(
                &units[i],
                &i.to_string(),
                report,
                &mut objects,
                &mut failures,
            ),
        }
    }
    if let Some(report) = failures.iter().find(|f| unusable_compiler(f)) {
        let version = compiler_version(&cxx);
        let found = if report.starts_with(NOT_RUN) {
            report.clone()
        } else {
            format!(
                "`{}` ({}) does not compile C++20",
                cxx.join(" "),
                if version.is_empty() {
                    "version unknown"
                } else {
                    &version
                }
            )
        };
        panic!(
            "pelmeth-derive needs a C++20 compiler (g++ 12 or clang++ 14 are known to work; \
             set CXX to choose one): {}",
            found
        );
    }
    if !failures.is_empty() {
        for f in &failures {
            eprintln!("{}", f);
        }
        panic!(
            "the C++ core did not compile with `{}` ({})",
            cxx.join(" "),
            compiler_version(&cxx)
        );
    }
    let archive = out_dir.join("libpm_core.a");
    let _ = fs::remove_file(&archive);
    let status = Command::new("ar")
        .arg("crs")
        .arg(&archive)
        .args(&objects)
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
