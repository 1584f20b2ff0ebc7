#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes app/command_line_functions.ld: the program's functions that the command-line modes
run, to be laid out side by side at the start of the program's code.

The kernel maps a program's code in blocks (64 KiB or more) around each page first touched,
so code run by `nimbalo --weather` or `--make-sig` that lies scattered over the whole program
keeps nearly all of it resident. Run after a change that adds or renames much of what these
modes run; a stale list only places less of it together, it never changes what runs.

Runs the built program under callgrind (valgrind) in a private HOME, with the observation
served from 127.0.0.1: `--weather FILE`, `--make-sig` twice (the first one installs the data),
`--weather`, and `--station`. Functions run by more of these come first.

Usage: tools/order_functions.py --build BUILD
(BUILD configured with -DNIMBALO_ORDER_FUNCTIONS=OFF, its nimbalo, tplpack and copyhelper
built: valgrind names no function in the laid-out part of the code, so a program linked with
the list cannot be profiled for it.)
"""

import argparse
import collections
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUTPUT = ROOT / "app" / "command_line_functions.ld"
sys.path.insert(0, str(ROOT / "tests" / "support"))
from private_run import REPORT, private_environment, serve_report  # noqa: E402


def functions_run(profile, program):
    """The functions of `program` that ran, in one callgrind profile (mangled names)."""
    objects, names = {}, {}
    lines = pathlib.Path(profile).read_text().splitlines()
    for line in lines:
        if m := re.match(r"^c?ob=\((\d+)\) (.*)", line):
            objects[m.group(1)] = m.group(2)
        if m := re.match(r"^c?fn=\((\d+)\) (.*)", line):
            names[m.group(1)] = m.group(2)
    ran = set()
    current_object = current_function = None
    in_call = False
    for line in lines:
        if m := re.match(r"^ob=\((\d+)\)", line):
            current_object = objects[m.group(1)]
        elif m := re.match(r"^fn=\((\d+)\)", line):
            current_function = names[m.group(1)]
        elif line.startswith("calls="):
            in_call = True  # the next cost line is the callee's, not this function's
        elif re.match(r"^([+-]?\d|\*)", line):
            if not in_call and current_object == program and current_function:
                ran.add(current_function)
            in_call = False
    return ran


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True,
                        help="a build folder configured with -DNIMBALO_ORDER_FUNCTIONS=OFF")
    args = parser.parse_args()
    program = str(pathlib.Path(args.build).resolve() / "bin" / "nimbalo")
    if shutil.which("valgrind") is None:
        sys.exit("valgrind is needed")
    sections = subprocess.run(["readelf", "-SW", program], check=True, capture_output=True,
                              text=True).stdout
    if ".text.command_line" in sections:
        sys.exit(f"{program} is linked with the list; profile a build configured with "
                 "-DNIMBALO_ORDER_FUNCTIONS=OFF")

    work = pathlib.Path(tempfile.mkdtemp(prefix="nimbalo-order-"))
    try:
        server, base = serve_report(str(work / "srv"))
        env = private_environment(str(work / "home"), base, inherit=False, temp=str(work))
        runs = [["--make-sig"], ["--weather", REPORT], ["--make-sig"], ["--weather"],
                ["--station", "KEET"]]
        runs_of = collections.Counter()  # in how many of the runs each function ran
        for number, run in enumerate(runs):
            profile = work / f"callgrind.{number}"
            done = subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no",
                                   f"--callgrind-out-file={profile}", program] + run,
                                  env=env, capture_output=True, text=True)
            if done.returncode != 0:
                sys.exit(f"nimbalo {' '.join(run)} failed:\n{done.stderr[-2000:]}")
            runs_of.update(functions_run(profile, program))
        server.shutdown()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    # A function's section is named after one of the names at its address (a constructor's
    # complete and base object forms share one body): every such name is listed.
    aliases = collections.defaultdict(list)
    at = {}
    for line in subprocess.run(["nm", program], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in "tTwW":
            aliases[fields[0]].append(fields[2])
            at[fields[2]] = fields[0]
    listed, seen = [], set()
    # What every mode runs first, then what fewer modes run: each mode's code stays as close
    # together as the others allow. By name within that, so that the list changes only with
    # the code.
    for name in sorted(runs_of, key=lambda name: (-runs_of[name], name)):
        for alias in aliases.get(at.get(name), [name]):
            if alias not in seen and re.fullmatch(r"[A-Za-z_][A-Za-z0-9_.$]*", alias):
                listed.append(alias)
                seen.add(alias)
    with open(OUTPUT, "w") as out:
        out.write("/* SPDX-License-Identifier: GPL-3.0-or-later */\n"
                  "/* Generated by tools/order_functions.py; see there. The functions that\n"
                  "   the command-line modes run, those of more modes first, placed together\n"
                  "   ahead of the rest of the program's code. */\n"
                  "SECTIONS\n{\n  .text.command_line :\n  {\n")
        for name in listed:
            out.write(f"    *(.text.{name} .text.startup.{name})\n")
        out.write("  }\n}\nINSERT BEFORE .text;\n")
    print(f"{len(listed)} functions written to {OUTPUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
