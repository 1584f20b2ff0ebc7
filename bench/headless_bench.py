#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The command-line modes side by side with plain curl.

Serves the sample observation report from a server on 127.0.0.1, then runs
`nimbalo --weather`, `nimbalo --make-sig` and `curl -s` of the same file in turn, round after
round, so that a machine that speeds up or slows down affects all of them alike, each
command taking each place in the round in turn. For every
process it takes the wall time, the CPU time (user + system) and the peak memory (maxrss)
that the kernel reports for it, and prints the medians and the ratios against curl.

Usage: bench/headless_bench.py [--build BUILD] [--rounds 200]
(BUILD configured with -DNIMBALO_BUILD_BENCH=ON, its bench/measure_run built). Needs python3
and curl. Runs in a private HOME; touches nothing of the real user.
"""

import argparse
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests" / "support"))
from private_run import private_environment, serve_report  # noqa: E402


def run_once(measure, argv, env):
    """Wall seconds, CPU seconds and peak KiB of one process, as measure_run reports them."""
    line = subprocess.run([measure] + argv, env=env, check=True, capture_output=True,
                          text=True).stdout.split()
    if line[3] != "0":
        sys.exit(f"{' '.join(argv)} failed with exit code {line[3]}")
    return float(line[0]), float(line[1]), int(line[2])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"),
                        help="build folder with bin/nimbalo and bench/measure_run")
    parser.add_argument("--rounds", type=int, default=200)
    parser.add_argument("--warmup", type=int, default=10)
    args = parser.parse_args()
    program = str(pathlib.Path(args.build) / "bin" / "nimbalo")
    measure = str(pathlib.Path(args.build) / "bench" / "measure_run")

    curl = shutil.which("curl")
    if curl is None:
        sys.exit("curl is needed as the yardstick")
    work = pathlib.Path(tempfile.mkdtemp(prefix="nimbalo-bench-"))
    try:
        server, base = serve_report(str(work / "srv"))
        env = private_environment(str(work / "home"), base, inherit=False, temp=str(work))
        commands = {
            "curl -s": [curl, "-s", base + "KEET.TXT"],
            "nimbalo --weather": [program, "--weather"],
            "nimbalo --make-sig": [program, "--make-sig"],
        }
        # The first --make-sig unpacks the data and creates the settings; not measured.
        for _ in range(args.warmup):
            for argv in commands.values():
                run_once(measure, argv, env)
        samples = {name: [] for name in commands}
        names = list(commands)
        for round_number in range(args.rounds):
            # Each command takes each place in the round in turn: the one run right after
            # another pays for what that one left in the caches.
            shift = round_number % len(names)
            for name in names[shift:] + names[:shift]:
                samples[name].append(run_once(measure, commands[name], env))
        server.shutdown()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    def median(name, index):
        return statistics.median(s[index] for s in samples[name])

    print(f"{args.rounds} rounds, medians; ratios against curl -s of the same file")
    print(f"{'command':<22}{'wall ms':>9}{'cpu ms':>9}{'peak KiB':>10}"
          f"{'wall':>8}{'cpu':>7}{'peak':>7}")
    for name in commands:
        wall, cpu, peak = (median(name, i) for i in range(3))
        ratios = [median(name, i) / median("curl -s", i) for i in range(3)]
        print(f"{name:<22}{wall * 1000:>9.2f}{cpu * 1000:>9.2f}{peak:>10.0f}"
              f"{ratios[0]:>7.2f}x{ratios[1]:>6.2f}x{ratios[2]:>6.2f}x")


if __name__ == "__main__":
    main()
