//! Compiles the C++ core into a static library for the proc-macro crate.
//!
//! The sources and the compiler flags come from `src/sources.txt` and
//! `src/flags.txt`, the same lists that the CMake build reads, so the two
//! builds cannot drift apart.
//!
//! This file is compiled unoptimised at the start of every clean build, before
//! anything else of the crate can start, and every generic function that it
//! instantiates is code for that compile: a build script that only starts the
//! compilers takes about 0.1 s, and each distinct element type, formatting
//! call or closure adds to it. So paths are kept as strings, lists hold
//! strings or units, messages are joined by `cat`, and the few formatting and
//! panicking calls go through one helper each.

use std::env;
use std::fs;
use std::process::{Child, Command, Stdio};

// Cargo builds proc-macro crates at opt-level 0 in every profile, but the core
// then runs unoptimised on every derive of every dependent crate, at every
// rebuild of that crate, so it is optimised, at the level that buys the most
// per second of its compile. Measured with tools/bench-expansion.sh
// (bench/README.md): with g++ 12 a derive costs the compiler 321k
// instructions beyond the floor with the whole core at -O0, 154k at -O1, 147k
// at -O2 and 170k at -Og. Most of what -Og loses is in the few layers that
// every token passes through (the value types, the token buffer, the quote
// replay and the C ABI): with those at -O1 and the rest at -Og a derive costs
// 155k, and the core takes 2.2 s of CPU with one job instead of -O1's 2.7 s.
// With clang++ 14, -Os compiles the whole core in 3.6 s, faster than its -O1
// (4.4 s: its inliner does less), for 149k; with the rest of the core at -Oz,
// which inlines less still, it takes 3.0 s for 148k.
const GCC_HOT_OPT: &str = "-O1";
const GCC_COLD_OPT: &str = "-Og";
const CLANG_HOT_OPT: &str = "-Os";
const CLANG_COLD_OPT: &str = "-Oz";

/// The layers compiled at the hot level: their files form a unit of their own.
const HOT_DIRS: [&str; 4] = ["src/base/", "src/token/", "src/quote/", "src/abi/"];

// At most this many compiler processes, however many jobs cargo offers
// (PM_CORE_UNITS overrides it, for measuring). The units share little but the
// core's headers, which are cheap to parse, so up to six units a unit more
// costs at most 0.05 s of CPU and buys wall time; a seventh buys next to none.
const MAX_UNITS: usize = 6;

// Put first in every unit, so that a compiler without C++20 fails with one
// recognisable line instead of a page of template errors.
const CXX20_GUARD: &str = "#if __cplusplus < 201709L\n\
#error pelmeth-derive needs a C++20 compiler\n\
#endif\n";
const NOT_RUN: &str = "cannot run the C++ compiler ";

/// The parts joined into one string.
fn cat(parts: &[&str]) -> String {
    let mut s = String::new();
    for p in parts {
        s.push_str(p);
    }
    s
}

fn fail(message: &str) -> ! {
    panic!("{}", message)
}

/// Writes one line for cargo.
fn say(line: &str) {
    println!("{}", line);
}

fn env_text(name: &str) -> Option<String> {
    env::var(name).ok()
}

/// The lines of a list file that are neither empty nor comments.
fn read_list(root: &str, name: &str) -> Vec<String> {
    let path = cat(&[root, "/", name]);
    let text = match fs::read_to_string(path.as_str()) {
        Ok(t) => t,
        Err(e) => fail(&cat(&["cannot read ", &path, ": ", &e.to_string()])),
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
    if let Some(value) = env_text(name) {
        for w in value.split_whitespace() {
            list.push(w.to_string());
        }
    }
    list
}

/// A number from the environment, if it is one.
fn env_number(name: &str) -> Option<usize> {
    match env_text(name) {
        Some(v) => v.parse().ok(),
        None => None,
    }
}

fn watch_tree(dir: &str) {
    let mut pending = vec![dir.to_string()];
    while let Some(d) = pending.pop() {
        let entries = match fs::read_dir(d.as_str()) {
            Ok(e) => e,
            Err(_) => continue,
        };
        for entry in entries {
            let path = match entry {
                Ok(e) => e.path(),
                Err(_) => continue,
            };
            let text = path.to_string_lossy().into_owned();
            if path.is_dir() {
                pending.push(text);
            } else {
                say(&cat(&["cargo:rerun-if-changed=", &text]));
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

/// Files compiled together, as one unity file or, if that fails, in pieces,
/// and what became of them.
struct Unit {
    files: Vec<String>,
    level: String,
    source: String,
    object: String,
    child: Option<Child>,
    /// The objects built, in link order.
    objects: Vec<String>,
}

/// Splits `files`, in list order, into `parts` units of about equal compile
/// cost at `level`. The cost is estimated from the size: a byte of the rule
/// sets (src/traits), dense in generated-code builders, costs the compiler
/// about half as much again as a byte of the lexer or the parser, and a byte
/// of the derive layer (src/lib), which instantiates the driver for every rule
/// set, two and a half times as much (measured with g++ 12 at -Og).
fn add_units(units: &mut Vec<Unit>, root: &str, files: &[String], parts: usize, level: &str) {
    if files.is_empty() {
        return;
    }
    let parts = parts.min(files.len()).max(1);
    let mut costs: Vec<usize> = Vec::new();
    let mut total = 0;
    for s in files {
        let bytes = match fs::metadata(cat(&[root, "/", s]).as_str()) {
            Ok(m) => (m.len() as usize).max(1),
            Err(_) => 1,
        };
        let cost = if s.starts_with("src/lib/") {
            bytes * 5
        } else if s.starts_with("src/traits/") {
            bytes * 3
        } else {
            bytes * 2
        };
        costs.push(cost);
        total += cost;
    }
    let first = units.len();
    let mut done = 0;
    for i in 0..files.len() {
        // Unit k takes the files whose middle falls in its share of the cost.
        let k = first + (done + costs[i] / 2) * parts / total;
        if units.len() <= k {
            units.push(Unit {
                files: Vec::new(),
                level: level.to_string(),
                source: String::new(),
                object: String::new(),
                child: None,
                objects: Vec::new(),
            });
        }
        let last = units.len() - 1;
        units[last].files.push(files[i].clone());
        done += costs[i];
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
    let mut command = Command::new(cxx[0].as_str());
    for w in &cxx[1..] {
        command.arg(w.as_str());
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
    root: &'a str,
    out_dir: &'a str,
    /// The program and any words that `CXX` gives before the flags
    /// (`CXX="ccache g++"`).
    cxx: &'a [String],
    /// The include directory and `-fPIC`; the level goes after them.
    args: Vec<String>,
    /// The flags of src/flags.txt and, last so that they override ours (the
    /// level too), `CXXFLAGS`.
    late_args: Vec<String>,
}

impl Compiler<'_> {
    fn not_run(&self, e: std::io::Error) -> String {
        cat(&[NOT_RUN, &self.cxx.join(" "), ": ", &e.to_string()])
    }

    /// Starts compiling `source` into `object` at `level`, with its report
    /// captured.
    fn start(&self, source: &str, object: &str, level: &str) -> Result<Child, String> {
        let mut command = Command::new(self.cxx[0].as_str());
        for w in &self.cxx[1..] {
            command.arg(w.as_str());
        }
        command.arg("-c").arg(source).arg("-o").arg(object);
        for a in &self.args {
            command.arg(a.as_str());
        }
        command.arg(level);
        for a in &self.late_args {
            command.arg(a.as_str());
        }
        command.stdout(Stdio::piped()).stderr(Stdio::piped());
        match command.spawn() {
            Ok(child) => Ok(child),
            Err(e) => Err(self.not_run(e)),
        }
    }

    /// Waits for a compile that `start` began; `Err` carries the compiler's report.
    fn finish(&self, child: Child, source: &str) -> Result<(), String> {
        match child.wait_with_output() {
            Ok(o) if o.status.success() => Ok(()),
            Ok(o) => Err(cat(&[
                &self.cxx.join(" "),
                " failed on ",
                source,
                ":\n",
                &String::from_utf8_lossy(&o.stdout),
                &String::from_utf8_lossy(&o.stderr),
            ])),
            Err(e) => Err(self.not_run(e)),
        }
    }

    /// Sets where `unit`, named after `tag`, is compiled from and to: the file
    /// itself when there is one, else a unity file that includes them.
    fn place(&self, unit: &mut Unit, tag: &str) -> Result<(), String> {
        if unit.files.len() == 1 {
            unit.source = cat(&[self.root, "/", &unit.files[0]]);
            unit.object = cat(&[self.out_dir, "/", &object_name(&unit.files[0])]);
            return Ok(());
        }
        let mut text = String::from(CXX20_GUARD);
        for f in &unit.files {
            text.push_str("#include \"");
            text.push_str(self.root);
            text.push('/');
            text.push_str(f);
            text.push_str("\"\n");
        }
        unit.source = cat(&[self.out_dir, "/unit_", tag, ".cpp"]);
        unit.object = cat(&[self.out_dir, "/unit_", tag, ".o"]);
        match fs::write(unit.source.as_str(), text) {
            Ok(()) => Ok(()),
            Err(e) => Err(cat(&["cannot write ", &unit.source, ": ", &e.to_string()])),
        }
    }

    /// Starts compiling `unit`; `Err` carries the report if it could not start.
    fn launch(&self, unit: &mut Unit, tag: &str) -> Result<(), String> {
        self.place(unit, tag)?;
        unit.child = Some(self.start(&unit.source, &unit.object, &unit.level)?);
        Ok(())
    }

    /// Waits for `unit`, which `launch` started.
    fn land(&self, unit: &mut Unit) -> Result<(), String> {
        match unit.child.take() {
            Some(child) => self.finish(child, &unit.source)?,
            None => return Err(cat(&[NOT_RUN, &self.cxx.join(" ")])),
        }
        unit.objects.push(unit.object.clone());
        Ok(())
    }

    /// Compiles the files of `unit` from `from` to `to` as one unit named
    /// after `tag`, one process at a time, into `unit.objects`.
    fn piece(&self, unit: &mut Unit, from: usize, to: usize, tag: &str, errors: &mut Vec<String>) {
        let mut part = Unit {
            files: unit.files[from..to].to_vec(),
            level: unit.level.clone(),
            source: String::new(),
            object: String::new(),
            child: None,
            objects: Vec::new(),
        };
        let done = match self.launch(&mut part, tag) {
            Ok(()) => self.land(&mut part),
            Err(report) => Err(report),
        };
        match done {
            Ok(()) => {}
            Err(report) => self.failed(&mut part, tag, report, errors),
        }
        unit.objects.append(&mut part.objects);
    }

    /// After `unit` failed with `report`: each file that the compiler
    /// complained about starts a unit of its own (an internal helper defined
    /// in two files is reported at the second); when only the first file or a
    /// header is to blame, the files are compiled one by one.
    fn failed(&self, unit: &mut Unit, tag: &str, report: String, errors: &mut Vec<String>) {
        let n = unit.files.len();
        if n == 1 || unusable_compiler(&report) {
            // Splitting the unit would only repeat the same complaint per file.
            errors.push(report);
            return;
        }
        let mut starts = vec![0];
        for k in 1..n {
            if report.contains(cat(&[self.root, "/", &unit.files[k], ":"]).as_str()) {
                starts.push(k);
            }
        }
        if starts.len() == 1 {
            // An error in the first file or in a header: every file on its own
            // reports where it is.
            for k in 1..n {
                starts.push(k);
            }
        }
        starts.push(n);
        for p in 0..starts.len() - 1 {
            let sub = cat(&[tag, "_", &p.to_string()]);
            self.piece(unit, starts[p], starts[p + 1], &sub, errors);
        }
    }
}

fn main() {
    let root = match env_text("CARGO_MANIFEST_DIR") {
        Some(d) => d,
        None => fail("CARGO_MANIFEST_DIR is not set"),
    };
    let out_dir = match env_text("OUT_DIR") {
        Some(d) => d,
        None => fail("OUT_DIR is not set"),
    };
    // CXX may carry a launcher or options before the flags (`ccache g++`);
    // CXXFLAGS come after ours, so that they can override the level too.
    let mut cxx = words("CXX");
    if cxx.is_empty() {
        cxx.push(String::from("c++"));
    }
    let jobs = env_number("NUM_JOBS").unwrap_or(1).max(1);

    say("cargo:rerun-if-env-changed=CXX");
    say("cargo:rerun-if-env-changed=CXXFLAGS");
    // For measuring the trade-off of the levels without editing this file.
    say("cargo:rerun-if-env-changed=PM_CORE_OPT");
    let mut hot_level = String::from(GCC_HOT_OPT);
    let mut cold_level = String::from(GCC_COLD_OPT);
    if let Some(level) = env_text("PM_CORE_OPT") {
        hot_level = level.clone();
        cold_level = level;
    } else if compiler_version(&cxx).contains("clang") {
        hot_level = String::from(CLANG_HOT_OPT);
        cold_level = String::from(CLANG_COLD_OPT);
    }
    // Every file of the core, the two lists among them.
    watch_tree(&cat(&[&root, "/src"]));

    let sources = read_list(&root, "src/sources.txt");
    let args = vec![
        String::from("-I"),
        cat(&[&root, "/src"]),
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
    // source files): every unit parses the headers and instantiates the shared
    // templates again, so more units buy wall time with CPU time that a
    // parallel build takes from the crates compiled beside this one. A unit
    // that does not compile as one, say because two files have internal
    // helpers of the same name, is compiled file by file instead; a real error
    // is then reported for its own file.
    say("cargo:rerun-if-env-changed=PM_CORE_UNITS");
    let max_units = env_number("PM_CORE_UNITS").unwrap_or(MAX_UNITS);
    let slots = jobs.min(max_units).max(1);
    let mut hot = Vec::new();
    let mut cold = Vec::new();
    for s in sources {
        let mut is_hot = false;
        for d in HOT_DIRS.iter() {
            is_hot |= hot_level != cold_level && s.starts_with(d);
        }
        if is_hot {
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
    add_units(&mut units, &root, &hot, 1, &hot_level);
    add_units(&mut units, &root, &cold, cold_parts, &cold_level);

    // At most `slots` compilers at once, the cold units first; a unit that
    // fails is retried in pieces, one at a time.
    let mut failures: Vec<String> = Vec::new();
    let mut next = units.len();
    while next > 0 {
        let wave_end = next;
        while next > 0 && wave_end - next < slots {
            next -= 1;
            if let Err(report) = compiler.launch(&mut units[next], &next.to_string()) {
                compiler.failed(&mut units[next], &next.to_string(), report, &mut failures);
            }
        }
        for i in (next..wave_end).rev() {
            if units[i].child.is_none() {
                continue;
            }
            if let Err(report) = compiler.land(&mut units[i]) {
                compiler.failed(&mut units[i], &i.to_string(), report, &mut failures);
            }
        }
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
            cat(&[
                "`",
                &cxx.join(" "),
                "` (",
                &version,
                ") does not compile C++20",
            ])
        };
        fail(&cat(&[
            "pelmeth-derive needs a C++20 compiler (g++ 12 or clang++ 14 are known to work; \
             set CXX to choose one): ",
            &found,
        ]));
    }
    if !failures.is_empty() {
        for f in &failures {
            eprintln!("{}", f);
        }
        fail(&cat(&[
            "the C++ core did not compile with `",
            &cxx.join(" "),
            "` (",
            &compiler_version(&cxx),
            ")",
        ]));
    }
    let archive = cat(&[&out_dir, "/libpm_core.a"]);
    let _ = fs::remove_file(archive.as_str());
    let mut ar = Command::new("ar");
    ar.arg("crs").arg(archive.as_str());
    for u in &units {
        for o in &u.objects {
            ar.arg(o.as_str());
        }
    }
    match ar.status() {
        Ok(s) if s.success() => {}
        Ok(_) => fail(&cat(&["ar failed to build ", &archive])),
        Err(e) => fail(&cat(&["cannot run ar: ", &e.to_string()])),
    }

    say(&cat(&["cargo:rustc-link-search=native=", &out_dir]));
    say("cargo:rustc-link-lib=static=pm_core");
    let target = env_text("TARGET").unwrap_or_default();
    let runtime = if target.contains("apple") || target.contains("freebsd") {
        "c++"
    } else {
        "stdc++"
    };
    say(&cat(&["cargo:rustc-link-lib=dylib=", runtime]));
}
