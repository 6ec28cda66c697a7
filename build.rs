//! Compiles the C++ core into a static library for the proc-macro crate.
//!
//! The sources and the compiler flags come from `src/sources.txt` and
//! `src/flags.txt`, the same lists that the CMake build reads, so the two
//! builds cannot drift apart.
//!
//! Written with plain loops and few generic calls: this file is compiled
//! unoptimised at the start of every clean build, before anything else of the
//! crate can start, and each instantiated adapter or closure is code for it.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Child, Command, Stdio};

// Cargo builds proc-macro crates at opt-level 0 in every profile, but the core
// then runs unoptimised on every derive of every dependent crate, at every
// rebuild of that crate, so it is optimised, at the level that buys the most
// per second of its compile. Measured with tools/bench-expansion.sh
// (bench/README.md): with g++ 12 a derive costs the compiler 321k
// instructions beyond the floor with the whole core at -O0, 154k at -O1, 147k
// at -O2 and 170k at -Og, for 1.8, 3.0, 5.6 and 2.2 s of CPU as one unit.
// Most of what -Og loses is in the few layers that every token passes through
// (the value types, the token buffer, the quote replay and the C ABI): with
// those at -O1 and the rest at -Og a derive costs 157k, for 2.6 s of CPU.
// With clang++ 14, -Os compiles the whole core in 3.8 s against -O1's 4.6
// (its inliner does less), for 152k.
const GCC_HOT_OPT: &str = "-O1";
const GCC_COLD_OPT: &str = "-Og";
const CLANG_OPT: &str = "-Os";

/// The layers compiled at the hot level: their files form units of their own.
const HOT_DIRS: [&str; 4] = ["src/base/", "src/token/", "src/quote/", "src/abi/"];

// At most this many compiler processes, however many jobs cargo offers
// (PM_CORE_UNITS overrides it, for measuring). The units share little but the
// core's headers, which are cheap to parse, so up to five units each costs
// about 0.05 s more CPU and buys wall time; more than five buy none.
const MAX_UNITS: usize = 5;

// Put first in every unit, so that a compiler without C++20 fails with one
// recognisable line instead of a page of template errors.
const CXX20_GUARD: &str = "#if __cplusplus < 201709L\n\
#error pelmeth-derive needs a C++20 compiler\n\
#endif\n";
const NOT_RUN: &str = "cannot run the C++ compiler ";

/// The lines of a list file that are neither empty nor comments.
fn read_list(root: &Path, name: &str) -> Vec<String> {
    let path = root.join(name);
    let text = match fs::read_to_string(&path) {
        Ok(t) => t,
        Err(e) => panic!("cannot read {}: {}", path.display(), e),
    };
    let mut list = Vec::new();
    for line in text.lines() {
        let line = line.trim();
        if !line.is_empty() && !line.starts_with('#') {
            list.push(line.to_string());
        }
    }
    list
}

/// The words of an environment variable.
fn words(name: &str) -> Vec<String> {
    let mut list = Vec::new();
    if let Ok(value) = env::var(name) {
        for w in value.split_whitespace() {
            list.push(w.to_string());
        }
    }
    list
}

/// A number from the environment, if it is one.
fn env_number(name: &str) -> Option<usize> {
    match env::var(name) {
        Ok(v) => v.parse().ok(),
        Err(_) => None,
    }
}

fn watch_tree(dir: &Path) {
    let mut pending = vec![dir.to_path_buf()];
    while let Some(d) = pending.pop() {
        let entries = match fs::read_dir(&d) {
            Ok(e) => e,
            Err(_) => continue,
        };
        for entry in entries {
            let path = match entry {
                Ok(e) => e.path(),
                Err(_) => continue,
            };
            if path.is_dir() {
                pending.push(path);
            } else {
                println!("cargo:rerun-if-changed={}", path.display());
            }
        }
    }
}

fn object_name(source: &str) -> String {
    let stem = source.strip_suffix(".cpp").unwrap_or(source);
    let mut name = String::new();
    for c in stem.chars() {
        name.push(if c == '/' || c == '\\' { '_' } else { c });
    }
    name.push_str(".o");
    name
}

/// Splits the sources, in list order, into `parts` runs of about equal
/// compile cost, as the index where each run ends. The cost is estimated from
/// the size: a byte of the rule sets and of the derive layer (src/traits,
/// src/lib), dense in templates and generated-code builders, costs the
/// compiler about half as much again as a byte of the lexer or the parser
/// (measured with g++ 12 at -O1).
fn split_units(root: &Path, sources: &[String], parts: usize) -> Vec<usize> {
    let mut costs = Vec::new();
    let mut total = 0u64;
    for s in sources {
        let bytes = match fs::metadata(root.join(s)) {
            Ok(m) => m.len().max(1),
            Err(_) => 1,
        };
        let cost = if s.starts_with("src/traits/") || s.starts_with("src/lib/") {
            bytes * 3
        } else {
            bytes * 2
        };
        costs.push(cost);
        total += cost;
    }
    let mut ends = Vec::new();
    let mut done = 0u64;
    for (i, cost) in costs.iter().enumerate() {
        // Unit k takes the files whose middle falls in its share of the cost.
        let k = ((done + cost / 2) * parts as u64 / total) as usize;
        if ends.len() <= k {
            ends.push(i + 1);
        } else {
            let last = ends.len() - 1;
            ends[last] = i + 1;
        }
        done += cost;
    }
    ends
}

/// Appends `files`, split into `parts` units of about equal cost, at `level`.
fn add_units(units: &mut Vec<Unit>, root: &Path, files: Vec<String>, parts: usize, level: &str) {
    if files.is_empty() {
        return;
    }
    let parts = parts.min(files.len()).max(1);
    let mut begin = 0;
    for end in split_units(root, &files, parts) {
        units.push(Unit {
            files: files[begin..end].to_vec(),
            level: level.to_string(),
        });
        begin = end;
    }
}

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
    let mut command = Command::new(&cxx[0]);
    for w in &cxx[1..] {
        command.arg(w);
    }
    match command.arg("--version").output() {
        Ok(o) => match String::from_utf8_lossy(&o.stdout).lines().next() {
            Some(line) => line.to_string(),
            None => String::new(),
        },
        Err(_) => String::new(),
    }
}

struct Compiler<'a> {
    root: &'a Path,
    out_dir: &'a Path,
    /// The program and any words that `CXX` gives before the flags
    /// (`CXX="ccache g++"`).
    cxx: &'a [String],
    /// The include directory and `-fPIC`; the level goes after them.
    args: Vec<String>,
    /// The flags of src/flags.txt and, last so that they override ours (the
    /// level too), `CXXFLAGS`.
    late_args: Vec<String>,
}

/// Files compiled together, as one unity file or, if that fails, in pieces.
struct Unit {
    files: Vec<String>,
    level: String,
}

impl Compiler<'_> {
    /// Starts compiling one file at `level`, with its report captured.
    fn start(&self, source: &Path, object: &Path, level: &str) -> Result<Child, String> {
        let mut command = Command::new(&self.cxx[0]);
        for w in &self.cxx[1..] {
            command.arg(w);
        }
        command.arg("-c").arg(source).arg("-o").arg(object);
        for a in &self.args {
            command.arg(a);
        }
        command.arg(level);
        for a in &self.late_args {
            command.arg(a);
        }
        command.stdout(Stdio::piped()).stderr(Stdio::piped());
        match command.spawn() {
            Ok(child) => Ok(child),
            Err(e) => Err(format!("{}{}: {}", NOT_RUN, self.cxx.join(" "), e)),
        }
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

    /// Where the unit of `files` named after `tag` is compiled from and to:
    /// the file itself when there is one, else a unity file that includes them.
    fn unit_paths(&self, files: &[String], tag: &str) -> Result<(PathBuf, PathBuf), String> {
        if files.len() == 1 {
            let object = self.out_dir.join(object_name(&files[0]));
            return Ok((self.root.join(&files[0]), object));
        }
        let mut text = String::from(CXX20_GUARD);
        for f in files {
            text.push_str("#include \"");
            text.push_str(&self.root.join(f).display().to_string());
            text.push_str("\"\n");
        }
        let source = self.out_dir.join(format!("unit_{}.cpp", tag));
        if let Err(e) = fs::write(&source, text) {
            return Err(format!("cannot write {}: {}", source.display(), e));
        }
        Ok((source, self.out_dir.join(format!("unit_{}.o", tag))))
    }

    /// Compiles `files` as one unit named after `tag`, one process at a time.
    fn unit(
        &self,
        files: &[String],
        level: &str,
        tag: &str,
        built: &mut Vec<PathBuf>,
        errors: &mut Vec<String>,
    ) {
        let (source, object) = match self.unit_paths(files, tag) {
            Ok(paths) => paths,
            Err(e) => return errors.push(e),
        };
        let done = match self.start(&source, &object, level) {
            Ok(child) => self.finish(child, &source),
            Err(report) => Err(report),
        };
        match done {
            Ok(()) => built.push(object),
            Err(report) => self.failed(files, level, tag, report, built, errors),
        }
    }

    /// After the unit of `files` failed with `report`: each file that the
    /// compiler complained about starts a unit of its own (an internal helper
    /// defined in two files is reported at the second); when only the first
    /// file or a header is to blame, the files are compiled one by one.
    fn failed(
        &self,
        files: &[String],
        level: &str,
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
        let mut starts = vec![0];
        for (k, f) in files.iter().enumerate().skip(1) {
            if report.contains(&format!("{}:", self.root.join(f).display())) {
                starts.push(k);
            }
        }
        if starts.len() == 1 {
            // An error in the first file or in a header: every file on its own
            // reports where it is.
            for k in 1..files.len() {
                starts.push(k);
            }
        }
        starts.push(files.len());
        for n in 0..starts.len() - 1 {
            let piece = &files[starts[n]..starts[n + 1]];
            self.unit(piece, level, &format!("{}_{}", tag, n), built, errors);
        }
    }
}

fn main() {
    let root = match env::var("CARGO_MANIFEST_DIR") {
        Ok(d) => PathBuf::from(d),
        Err(_) => panic!("CARGO_MANIFEST_DIR is not set"),
    };
    let out_dir = match env::var("OUT_DIR") {
        Ok(d) => PathBuf::from(d),
        Err(_) => panic!("OUT_DIR is not set"),
    };
    // CXX may carry a launcher or options before the flags (`ccache g++`);
    // CXXFLAGS come after ours, so that they can override the level too.
    let mut cxx = words("CXX");
    if cxx.is_empty() {
        cxx.push(String::from("c++"));
    }
    let jobs = env_number("NUM_JOBS").unwrap_or(1).max(1);

    println!("cargo:rerun-if-env-changed=CXX");
    println!("cargo:rerun-if-env-changed=CXXFLAGS");
    // For measuring the trade-off of the levels without editing this file.
    println!("cargo:rerun-if-env-changed=PM_CORE_OPT");
    let (hot_level, cold_level) = match env::var("PM_CORE_OPT") {
        Ok(level) => (level.clone(), level),
        Err(_) if compiler_version(&cxx).contains("clang") => {
            (String::from(CLANG_OPT), String::from(CLANG_OPT))
        }
        Err(_) => (String::from(GCC_HOT_OPT), String::from(GCC_COLD_OPT)),
    };
    // Every file of the core, the two lists among them.
    watch_tree(&root.join("src"));

    let sources = read_list(&root, "src/sources.txt");
    let args = vec![
        String::from("-I"),
        root.join("src").display().to_string(),
        String::from("-fPIC"),
    ];
    let mut late_args = read_list(&root, "src/flags.txt");
    late_args.append(&mut words("CXXFLAGS"));
    let compiler = Compiler {
        root: &root,
        out_dir: &out_dir,
        cxx: &cxx,
        args,
        late_args,
    };

    // The files are compiled as a few unity units (each includes a run of the
    // source files): every unit parses the standard headers and instantiates
    // the shared templates again, so more units buy wall time with CPU time
    // that a parallel build takes from the crates compiled beside this one.
    // A unit that does not compile as one, say because two files have internal
    // helpers of the same name, is compiled file by file instead; a real error
    // is then reported for its own file.
    println!("cargo:rerun-if-env-changed=PM_CORE_UNITS");
    let max_units = env_number("PM_CORE_UNITS").unwrap_or(MAX_UNITS);
    let slots = jobs.min(max_units).max(1);
    let mut hot = Vec::new();
    let mut cold = Vec::new();
    for s in sources {
        if hot_level != cold_level && HOT_DIRS.iter().any(|d| s.starts_with(d)) {
            hot.push(s);
        } else {
            cold.push(s);
        }
    }
    // The hot files compile in a fraction of the time of the rest, so they
    // are one unit and the cold files share the other slots, two units at
    // least when there are two jobs: then the hot unit runs after them.
    let cold_parts = if hot.is_empty() {
        slots
    } else {
        (slots - 1).max(slots.min(2))
    };
    // In the order their objects go into the archive: the hot unit first, so
    // that where both levels emit the same inline function, the linker (which
    // keeps the first copy it loads) keeps the hot one.
    let mut units: Vec<Unit> = Vec::new();
    add_units(&mut units, &root, hot, 1, &hot_level);
    add_units(&mut units, &root, cold, cold_parts, &cold_level);

    // At most `slots` compilers at once, the cold units first; a unit that
    // fails is retried in pieces, one at a time.
    let mut built: Vec<Vec<PathBuf>> = Vec::new();
    for _ in &units {
        built.push(Vec::new());
    }
    let mut failures: Vec<String> = Vec::new();
    let mut next = units.len();
    while next > 0 {
        let wave_end = next;
        let mut started = Vec::new();
        while next > 0 && started.len() < slots {
            next -= 1;
            let job = match compiler.unit_paths(&units[next].files, &next.to_string()) {
                Ok((source, object)) => {
                    match compiler.start(&source, &object, &units[next].level) {
                        Ok(child) => Ok((source, object, child)),
                        Err(report) => Err(report),
                    }
                }
                Err(report) => Err(report),
            };
            started.push(job);
        }
        let mut i = wave_end;
        for job in started {
            i -= 1;
            let done = match job {
                Ok((source, object, child)) => match compiler.finish(child, &source) {
                    Ok(()) => Ok(object),
                    Err(report) => Err(report),
                },
                Err(report) => Err(report),
            };
            match done {
                Ok(object) => built[i].push(object),
                Err(report) => compiler.failed(
                    &units[i].files,
                    &units[i].level,
                    &i.to_string(),
                    report,
                    &mut built[i],
                    &mut failures,
                ),
            }
        }
    }
    let mut objects: Vec<PathBuf> = Vec::new();
    for mut list in built {
        objects.append(&mut list);
    }
    for report in &failures {
        if !unusable_compiler(report) {
            continue;
        }
        let found = if report.starts_with(NOT_RUN) {
            report.clone()
        } else {
            let mut version = compiler_version(&cxx);
            if version.is_empty() {
                version = String::from("version unknown");
            }
            format!("`{}` ({}) does not compile C++20", cxx.join(" "), version)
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
    let mut ar = Command::new("ar");
    ar.arg("crs").arg(&archive);
    for o in &objects {
        ar.arg(o);
    }
    match ar.status() {
        Ok(s) if s.success() => {}
        Ok(_) => panic!("ar failed to build {}", archive.display()),
        Err(e) => panic!("cannot run ar: {}", e),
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
