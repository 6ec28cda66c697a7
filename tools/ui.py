#!/usr/bin/env python3
"""Compile-fail tests: compiles every tests/ui/*.rs against the `pelmeth`
crate and checks rustc's error diagnostics against the file's annotations.

Annotations, in comments at the end of a line (or on a line of their own):

    //~ ERROR message        an error whose primary span starts on this line
    //~^ ERROR message       ... on the line above (one more `^` per line up)
    //~| SPAN text           the previous annotation's primary span covers
                             exactly `text` (backslash escapes: \\n, \\\\)

The message must equal rustc's message exactly. Every error-level diagnostic
must be expected, and every expectation must be met by exactly one error.
Warnings and notes are ignored. A file without any ERROR annotation must
compile without errors.

Usage: tools/ui.py [-v] [--show] [NAME_SUBSTRING...]
  --show   print every file's actual errors in annotation form, then compare
"""

import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from typing import List, Optional

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
UI_DIR = os.path.join(ROOT, "tests", "ui")

ANNOTATION = re.compile(r"//~(\^*|\|)\s*(ERROR|SPAN)\s?(.*)$")


@dataclass
class Expected:
    line: int
    message: str
    span: Optional[str] = None
    written_at: int = 0


@dataclass
class Actual:
    line: int
    message: str
    span: str
    rendered: str = ""


@dataclass
class Outcome:
    name: str
    ok: bool
    report: List[str] = field(default_factory=list)
    actual: List[Actual] = field(default_factory=list)


def unescape(text: str) -> str:
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            nxt = text[i + 1]
            out.append({"n": "\n", "t": "\t", "\\": "\\"}.get(nxt, "\\" + nxt))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def escape(text: str) -> str:
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def parse_annotations(path: str) -> List[Expected]:
    expected: List[Expected] = []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, text in enumerate(lines, start=1):
        m = ANNOTATION.search(text)
        if not m:
            continue
        marker, kind, rest = m.group(1), m.group(2), m.group(3).rstrip()
        if marker == "|":
            if kind != "SPAN" or not expected or expected[-1].span is not None:
                raise SyntaxError(f"{path}:{number}: `//~|` must pin the span of the annotation before it")
            expected[-1].span = unescape(rest)
            continue
        if kind != "ERROR":
            raise SyntaxError(f"{path}:{number}: SPAN needs `//~|` after an ERROR annotation")
        target = number - len(marker)
        expected.append(Expected(target, rest, None, number))
    return expected


def primary_span(diag: dict, path: str, source: bytes):
    """The diagnostic's primary span in the test file, following macro
    expansions outwards when rustc points into generated code elsewhere."""
    spans = [s for s in diag.get("spans", []) if s.get("is_primary")]
    if not spans:
        return None
    span = spans[0]
    while span is not None and os.path.abspath(span["file_name"]) != path:
        exp = span.get("expansion")
        span = exp.get("span") if exp else None
    if span is None:
        span = spans[0]
        text = "\n".join(
            t["text"][t["highlight_start"] - 1 : t["highlight_end"] - 1] for t in span.get("text", [])
        )
        return span["line_start"], text
    text = source[span["byte_start"] : span["byte_end"]].decode("utf-8", "replace")
    return span["line_start"], text


def run_case(path: str, extern: str, deps: str, rustc: str) -> Outcome:
    name = os.path.relpath(path, ROOT)
    try:
        expected = parse_annotations(path)
    except SyntaxError as e:
        return Outcome(name, False, [str(e)])
    with open(path, "rb") as f:
        source = f.read()
    crate = re.sub(r"\W", "_", os.path.splitext(os.path.basename(path))[0])
    with tempfile.TemporaryDirectory(prefix="pm-ui-") as out_dir:
        cmd = [
            rustc, "--edition", "2021", "--crate-type", "lib", "--crate-name", crate,
            "--error-format=json", "--emit=metadata", "--out-dir", out_dir,
            "--extern", f"pelmeth={extern}", "-L", f"dependency={deps}", path,
        ]
        proc = subprocess.run(cmd, capture_output=True, text=True)
    actual: List[Actual] = []
    for line in proc.stderr.splitlines():
        try:
            diag = json.loads(line)
        except json.JSONDecodeError:
            continue
        if diag.get("$message_type", "diagnostic") != "diagnostic" or diag.get("level") != "error":
            continue
        where = primary_span(diag, os.path.abspath(path), source)
        if where is None:
            if diag["message"].startswith("aborting due to"):
                continue
            where = (0, "")
        actual.append(Actual(where[0], diag["message"], where[1], diag.get("rendered") or ""))

    report: List[str] = []
    unmatched = list(actual)
    missing: List[Expected] = []
    for exp in expected:
        hit = next(
            (a for a in unmatched
             if a.line == exp.line and a.message == exp.message and (exp.span is None or a.span == exp.span)),
            None,
        )
        if hit is None:
            missing.append(exp)
        else:
            unmatched.remove(hit)
    if not expected and proc.returncode != 0 and not actual:
        report.append(f"rustc failed without an error diagnostic:\n{proc.stderr}")
    for exp in missing:
        span = "" if exp.span is None else f" [span `{escape(exp.span)}`]"
        report.append(f"- expected line {exp.line}: {exp.message}{span}  (annotation at line {exp.written_at})")
        near = [a for a in unmatched if a.line == exp.line or a.message == exp.message]
        for a in near:
            report.append(f"    closest actual: line {a.line}: {a.message} [span `{escape(a.span)}`]")
    for a in unmatched:
        report.append(f"+ unexpected line {a.line}: {a.message} [span `{escape(a.span)}`]")
    if report and unmatched:
        report.append("rustc output of the unexpected errors:")
        report.extend("    " + l for a in unmatched for l in a.rendered.rstrip().splitlines())
    return Outcome(name, not report, report, actual)


def build_pelmeth(verbose: bool):
    cmd = ["cargo", "build", "-p", "pelmeth", "--message-format=json"]
    proc = subprocess.run(cmd, cwd=ROOT, capture_output=True, text=True)
    rlib = None
    proc_macro = None
    rendered = []
    for line in proc.stdout.splitlines():
        try:
            msg = json.loads(line)
        except json.JSONDecodeError:
            continue
        if msg.get("reason") == "compiler-artifact" and msg["target"]["name"] == "pelmeth":
            rlib = next((f for f in msg["filenames"] if f.endswith(".rlib")), rlib)
        elif msg.get("reason") == "compiler-artifact" and "proc-macro" in msg["target"]["kind"]:
            proc_macro = msg["filenames"][0]
        elif msg.get("reason") == "compiler-message":
            rendered.append(msg["message"].get("rendered", ""))
    if proc.returncode != 0 or rlib is None or proc_macro is None:
        sys.stderr.write("".join(rendered) + proc.stderr)
        sys.exit("ui: building pelmeth failed")
    if verbose:
        print(f"ui: pelmeth at {rlib}, derives at {proc_macro}")
    # The rlib may be reported at its uplifted place; the crates it depends on
    # (the derive crate) are found next to the proc-macro library.
    return rlib, os.path.dirname(proc_macro)


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("filters", nargs="*")
    parser.add_argument("-v", "--verbose", action="store_true")
    parser.add_argument("--show", action="store_true")
    args = parser.parse_args()

    rlib, deps = build_pelmeth(args.verbose)
    rustc = os.environ.get("RUSTC", "rustc")
    cases = sorted(
        os.path.join(UI_DIR, f) for f in os.listdir(UI_DIR)
        if f.endswith(".rs") and (not args.filters or any(s in f for s in args.filters))
    )
    if not cases:
        print("ui: no cases")
        return 1
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        outcomes = list(pool.map(lambda p: run_case(p, rlib, deps, rustc), cases))
    failed = [o for o in outcomes if not o.ok]
    for o in outcomes:
        if args.show:
            print(f"== {o.name}")
            for a in o.actual:
                print(f"   line {a.line}: //~ ERROR {a.message}\n             //~| SPAN {escape(a.span)}")
        if not o.ok:
            print(f"FAIL {o.name}")
            for line in o.report:
                print("  " + line)
        elif args.verbose:
            print(f"ok   {o.name}")
    print(f"ui: {len(outcomes) - len(failed)} passed, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
