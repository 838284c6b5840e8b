#!/usr/bin/env python3
"""Runs every benchmark against its Qt floor, measured in the same run, and prints the figures.

usage: bench/run.py BUILD_DIR [--tables]   (./dev bench builds BUILD_DIR = build/bench first)

With --tables, only prints the tables again from the figures of the last run.

1. The Google Benchmark executables (window building, the catalogue at scale, growth).
2. Start-up of each whole program and of its floor under Xvfb: instructions from process start
   until the main window has been shown and closed, counted by callgrind, and peak resident
   memory. A preloaded library closes the first window once it has painted, in both.

The tables go to standard output as Markdown, and to BUILD_DIR/bench-results.md.
"""

import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

PROGRAMS = ["Tavrina", "Plosken", "Murdale"]
BENCHES = ["bench_tavrina", "bench_plosken", "bench_murdale"]
CALLGRIND_RUNS = 3
RSS_RUNS = 5
RUN_TIMEOUT = 120  # seconds; a program that does not close itself by then is a failure

TARGETS = {"build": 1.10, "instructions": 1.05, "rss": 1.05, "iniciar": 1.2, "pick": 1.5}


def log(*args):
    print(*args, file=sys.stderr, flush=True)


# ---- Google Benchmark ----

def run_benchmarks(build):
    for name in BENCHES:
        exe = os.path.join(build, "bench", name)
        log(f"== {name}")
        subprocess.run([exe, "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                        "--benchmark_enable_random_interleaving=true",
                        "--benchmark_out=" + json_of(build, name), "--benchmark_out_format=json"],
                       check=True, stdout=sys.stderr,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    return read_benchmarks(build)


def json_of(build, name):
    return os.path.join(build, "bench", name + ".json")


def read_benchmarks(build):
    """The median of each benchmark's repetitions, by name without Google Benchmark's suffixes."""
    results = {}
    for name in BENCHES:
        with open(json_of(build, name)) as f:
            for b in json.load(f)["benchmarks"]:
                if b.get("aggregate_name") == "median":
                    results[re.sub(r"/(manual_time|iterations:\d+|min_time:[\d.]+|min_warmup_time:[\d.]+)", "", b["run_name"])] = b
    return results


def seconds(b):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
    return b["real_time"] * scale


# ---- start-up ----

class Display:
    """A private Xvfb server for the whole run."""

    def __enter__(self):
        read, write = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                                      "-nolisten", "tcp"], pass_fds=[write],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number
        return self

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait()


def program_env(build, display, runtime):
    env = dict(os.environ)
    env.update({
        "DISPLAY": display,
        "QT_QPA_PLATFORM": "xcb",
        "QT_HASH_SEED": "0",                      # the same hashing in every run
        "XDG_RUNTIME_DIR": runtime,
        "DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent",  # no bus to look for, no helper started
        "LD_PRELOAD": os.path.join(build, "bench", "libbench_autoclose.so"),
    })
    env.pop("QT_SCALE_FACTOR", None)
    return env


def run_checked(cmd, env, what):
    try:
        proc = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              timeout=RUN_TIMEOUT, text=True)
    except subprocess.TimeoutExpired:
        raise RuntimeError(f"{what} did not close itself within {RUN_TIMEOUT} s")
    if proc.returncode != 0:
        raise RuntimeError(f"{what} ended with status {proc.returncode}:\n{proc.stderr}")
    return proc


def instructions(exe, env, tmp):
    out = os.path.join(tmp, "callgrind.out")
    run_checked(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, exe], env, exe)
    with open(out) as f:
        for line in f:
            if line.startswith("totals:") or line.startswith("summary:"):
                return int(line.split()[1])
    raise RuntimeError(f"no instruction count for {exe}")


def peak_rss_kib(exe, env):
    proc = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        _, status, usage = os.wait4(proc.pid, 0)
    finally:
        proc.returncode = 0
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{exe} ended with status {os.waitstatus_to_exitcode(status)}")
    return usage.ru_maxrss


def measure_startup(build):
    results = {}
    with Display() as display, tempfile.TemporaryDirectory() as tmp:
        runtime = os.path.join(tmp, "runtime")
        os.mkdir(runtime, 0o700)
        env = program_env(build, display.name, runtime)
        for program in PROGRAMS:
            sides = {"ours": os.path.join(build, "bin", program), "qt": os.path.join(build, "floor", program)}
            for exe in sides.values():
                run_checked([exe], env, exe)  # warm the caches that a first run fills
            counts = {side: [] for side in sides}
            rss = {side: [] for side in sides}
            # Alternate the two sides so that any drift of the machine touches both alike.
            for _ in range(CALLGRIND_RUNS):
                for side, exe in sides.items():
                    counts[side].append(instructions(exe, env, tmp))
            for _ in range(RSS_RUNS):
                for side, exe in sides.items():
                    rss[side].append(peak_rss_kib(exe, env))
            for side in sides:
                results[(program, side)] = {
                    "instructions": statistics.median(counts[side]),
                    "instructions_spread": max(counts[side]) - min(counts[side]),
                    "rss_kib": statistics.median(rss[side]),
                }
            log(f"== start-up {program}: " + ", ".join(
                f"{side} {results[(program, side)]['instructions'] / 1e6:.2f} M instructions, "
                f"{results[(program, side)]['rss_kib'] / 1024:.1f} MiB" for side in sides))
    return results


# ---- tables ----

def verdict(ratio, target):
    return "met" if ratio <= target else "**missed**"


def tables(bench, startup):
    rows = []

    def add(what, ours, qt, unit, target, fmt="{:.1f}"):
        ratio = ours / qt
        rows.append(f"| {what} | {fmt.format(ours)} {unit} | {fmt.format(qt)} {unit} | {ratio:.3f} | "
                    f"≤ {target:.2f} {verdict(ratio, target)} |")

    for window in ["Form1", "frmAdicionaUniver", "frmDesenho", "Form1 (Murdale)"]:
        ours, qt = bench[f"build/{window}/ours"], bench[f"build/{window}/qt"]
        add(f"build {window}", seconds(ours) * 1e6, seconds(qt) * 1e6, "µs", TARGETS["build"])
    for program in PROGRAMS:
        ours, qt = startup[(program, "ours")], startup[(program, "qt")]
        add(f"start-up {program}, instructions", ours["instructions"] / 1e6, qt["instructions"] / 1e6, "M",
            TARGETS["instructions"], "{:.2f}")
    for program in PROGRAMS:
        ours, qt = startup[(program, "ours")], startup[(program, "qt")]
        add(f"start-up {program}, peak RSS", ours["rss_kib"] / 1024, qt["rss_kib"] / 1024, "MiB", TARGETS["rss"])
    scale = 100000
    add("\"Iniciar\", 10^5 added", seconds(bench[f"iniciar/ours/{scale}"]) * 1e3,
        seconds(bench[f"iniciar/qt/{scale}"]) * 1e3, "ms", TARGETS["iniciar"], "{:.2f}")
    add("pick of the last, 10^5 added", seconds(bench[f"pick/ours/{scale}"]) * 1e3,
        seconds(bench[f"pick/qt/{scale}"]) * 1e3, "ms", TARGETS["pick"], "{:.3f}")

    mem_ours, mem_qt = bench[f"memory/ours/{scale}"], bench[f"memory/qt/{scale}"]
    memory = [
        "| heap bytes per added university | ours | Qt floor | ratio |",
        "|---|---|---|---|",
    ]
    for counter, what in [("catalogue_bytes", "in the catalogue"), ("list_bytes", "as a listed entry"),
                          ("bytes", "together")]:
        memory.append(f"| {what} | {mem_ours[counter]:.0f} | {mem_qt[counter]:.0f} | "
                      f"{mem_ours[counter] / mem_qt[counter]:.3f} |")

    # The cost of each university added since the row before: constant when the growth is linear.
    growth = [
        "| universities added | \"Iniciar\" ours | per university more | floor | pick ours | per university more | floor |",
        "|---|---|---|---|---|---|---|",
    ]
    sizes = [1000, 10000, 100000, 1000000]
    previous = None
    for n in sizes:
        io, iq = seconds(bench[f"iniciar/ours/{n}"]), seconds(bench[f"iniciar/qt/{n}"])
        po, pq = seconds(bench[f"pick/ours/{n}"]), seconds(bench[f"pick/qt/{n}"])
        if previous:
            pn, pio, ppo = previous
            more_i = f"{(io - pio) / (n - pn) * 1e9:.0f} ns"
            more_p = f"{(po - ppo) / (n - pn) * 1e9:.1f} ns"
        else:
            more_i = more_p = "–"
        previous = (n, io, po)
        growth.append(f"| {n:,} | {io * 1e3:.2f} ms | {more_i} | {iq * 1e3:.2f} ms | "
                      f"{po * 1e3:.3f} ms | {more_p} | {pq * 1e3:.3f} ms |")
    parts = ["| pick of the last, 10^5 added | time |", "|---|---|"]
    for key, what in [("pick/qt/100000", "floor: a scan over std::string"),
                      ("pick-part/model walk/100000", "the catalogue's walk, copying each name"),
                      ("pick-part/model walk and text/100000", "the same, and each copy made the library's text"),
                      ("pick/ours/100000", "the whole handler, from the list box")]:
        parts.append(f"| {what} | {seconds(bench[key]) * 1e3:.3f} ms |")

    out = ["| measure | ours | Qt floor | ratio | target |", "|---|---|---|---|---|", *rows, "",
           *memory, "", *parts, "", *growth]
    return "\n".join(out)


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "--tables"):
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    saved = os.path.join(build, "bench", "startup.json")
    if len(sys.argv) == 3:
        bench = read_benchmarks(build)
        with open(saved) as f:
            startup = {tuple(k.split("/")): v for k, v in json.load(f).items()}
    else:
        for tool in ["valgrind", "Xvfb"]:
            if not shutil.which(tool):
                sys.exit(f"{tool} is missing")
        bench = run_benchmarks(build)
        startup = measure_startup(build)
        with open(saved, "w") as f:
            json.dump({"/".join(k): v for k, v in startup.items()}, f, indent=1)
    text = tables(bench, startup)
    with open(os.path.join(build, "bench-results.md"), "w") as f:
        f.write(text + "\n")
    print(text)


if __name__ == "__main__":
    main()
