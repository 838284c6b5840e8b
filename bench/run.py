#!/usr/bin/env python3
"""Runs every benchmark against its floor, measured in the same run, and prints the figures.

usage: bench/run.py BUILD_DIR [--tables]   (./dev bench builds BUILD_DIR = build/bench first)

With --tables, only prints the tables and redraws the plot from the figures of the last run.

1. The Google Benchmark executables: building each window, and "Iniciar" and a pick at scale,
   each side by side with its floor, interleaved at random and repeated.
2. Start-up of each whole program and of its floor under Xvfb: instructions from process start
   until the main window has been shown and closed, counted by callgrind, and the peak resident
   memory of that process alone (bench/startup/peakrss.c). A preloaded library closes the first
   window once it has painted, in both.
3. Building a window of 100 to 10,000 controls (bench_scale), embedding a form description
   of 1, 10 and 50 MB into an executable (bench/embed.py), and `vcl-form check` of descriptions
   of 16,000 and 64,000 controls (bench/form_check.py).

Every ratio is the median of paired runs (ours and the floor in the same round), with the range
of those pairs as its spread. The tables go to standard output as Markdown and to
BUILD_DIR/bench-results.md; the growth plot to docs/benchmarks/growth.svg.
"""

import datetime
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

from edit_tables import edit_tables
import embed
import form_check

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLOT = os.path.join(SOURCE, "docs", "benchmarks", "growth.svg")
PROGRAMS = ["Tavrina", "Plosken", "Murdale"]
BENCHES = ["bench_tavrina", "bench_plosken", "bench_murdale", "bench_edit"]
REPETITIONS = 7
CALLGRIND_RUNS = 3
RSS_RUNS = 7
RUN_TIMEOUT = 120  # seconds; a program that does not close itself by then is a failure
SIZES = [1000, 10000, 100000, 1000000]
SCALE = 100000
SAMPLE = 3  # the universities every catalogue starts with

TARGETS = {"build": 1.10, "instructions": 0.95, "rss": 1.00, "iniciar": 0.80, "pick": 1.05}
WINDOWS = ["Form1", "frmAdicionaUniver", "frmDesenho", "Form1 (Murdale)"]


def log(*args):
    print(*args, file=sys.stderr, flush=True)


# ---- Google Benchmark ----

def run_benchmarks(build):
    for name in BENCHES:
        exe = os.path.join(build, "bench", name)
        log(f"== {name}")
        subprocess.run([exe, f"--benchmark_repetitions={REPETITIONS}", "--benchmark_display_aggregates_only=true",
                        "--benchmark_enable_random_interleaving=true",
                        "--benchmark_out=" + json_of(build, name), "--benchmark_out_format=json"],
                       check=True, stdout=sys.stderr,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    return read_benchmarks(build)


def json_of(build, name):
    return os.path.join(build, "bench", name + ".json")


def read_benchmarks(build):
    """Each benchmark's repetitions in seconds (or its counters), in the order they ran, by name
    without Google Benchmark's suffixes."""
    results = {}
    for name in BENCHES:
        with open(json_of(build, name)) as f:
            for b in json.load(f)["benchmarks"]:
                if b.get("run_type") != "iteration":
                    continue
                key = re.sub(r"/(manual_time|iterations:\d+|min_time:[\d.]+|min_warmup_time:[\d.]+)", "", b["run_name"])
                results.setdefault(key, []).append(b)
    return results


def seconds(b):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
    return b["real_time"] * scale


def times(bench, key):
    return [seconds(b) for b in bench[key]]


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


def peak_rss_kib(build, exe, env, tmp):
    out = os.path.join(tmp, "peakrss.out")
    run_checked([os.path.join(build, "bench", "peakrss"), out, exe], env, exe)
    with open(out) as f:
        return int(f.read())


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
                    rss[side].append(peak_rss_kib(build, exe, env, tmp))
            for side in sides:
                results[f"{program}/{side}"] = {"instructions": counts[side], "rss_kib": rss[side]}
            log(f"== start-up {program}: " + ", ".join(
                f"{side} {statistics.median(counts[side]) / 1e6:.2f} M instructions, "
                f"{statistics.median(rss[side]) / 1024:.1f} MiB" for side in sides))
    return results


# ---- tables ----

def verdict(ratio, target):
    return "met" if ratio <= target else "**missed**"


def paired(ours, floor):
    """The median of the paired ratios, and their lowest and highest."""
    ratios = [o / f for o, f in zip(ours, floor)]
    return statistics.median(ratios), min(ratios), max(ratios)


def spread(values):
    """How far the runs strayed from their median, as a percentage either way."""
    m = statistics.median(values)
    return max(abs(v - m) for v in values) / m * 100


def row(what, ours, floor, floor_name, unit, scale, fmt, target, quiet):
    ratio, low, high = paired(ours, floor)
    return (f"| {what} | {fmt.format(statistics.median(ours) * scale)} {unit} ±{spread(ours):.0f}% | "
            f"{floor_name}: {fmt.format(statistics.median(floor) * scale)} {unit} ±{spread(floor):.0f}% | "
            f"**{ratio:.3f}** ({low:.3f}–{high:.3f}) | ≤ {target:.2f} {verdict(ratio, target)} | "
            f"{'quiet machine only' if quiet else 'any load, same packages'} |")


def per_university(bench, key, n):
    return statistics.median(times(bench, f"{key}/{n}")) / (n + SAMPLE)


def tables(bench, startup, when, load):
    rows = [f"Run of {when}, load average {load:.1f} at its start on {os.cpu_count()} cores. Ratios: the median "
            f"of paired runs, with their lowest and highest; ± is the widest run's distance from the median "
            f"({REPETITIONS} timed repetitions, {CALLGRIND_RUNS} callgrind runs, {RSS_RUNS} memory runs a side).",
            "",
            "| measure | ours | floor | ratio (range) | target | holds on |",
            "|---|---|---|---|---|---|"]
    for window in WINDOWS:
        rows.append(row(f"build {window}", times(bench, f"build/{window}/ours"), times(bench, f"build/{window}/qt"),
                        "by hand", "µs", 1e6, "{:.1f}", TARGETS["build"], True))
    for program in PROGRAMS:
        ours, qt = startup[f"{program}/ours"], startup[f"{program}/qt"]
        rows.append(row(f"start-up {program}, instructions", ours["instructions"], qt["instructions"],
                        "Qt program", "M", 1e-6, "{:.2f}", TARGETS["instructions"], False))
    for program in PROGRAMS:
        ours, qt = startup[f"{program}/ours"], startup[f"{program}/qt"]
        rows.append(row(f"start-up {program}, peak RSS", ours["rss_kib"], qt["rss_kib"],
                        "Qt program", "MiB", 1 / 1024, "{:.1f}", TARGETS["rss"], False))
    rows.append(row("\"Iniciar\", 10^5 added", times(bench, f"iniciar/ours/{SCALE}"),
                    times(bench, f"iniciar/lean/{SCALE}"), "lean QListView", "ms", 1e3, "{:.2f}",
                    TARGETS["iniciar"], True))
    rows.append(row("pick of the last, 10^5 added", times(bench, f"pick/ours/{SCALE}"),
                    times(bench, f"pick/plain/{SCALE}"), "plain C++", "ms", 1e3, "{:.3f}", TARGETS["pick"], True))

    pick = ["| pick of the last, 10^5 added | time | ours against it |", "|---|---|---|"]
    ours_pick = times(bench, f"pick/ours/{SCALE}")
    for key, what in [("pick/ours", "ours: the handler, from the list box"),
                      ("pick/plain", "the same algorithm in plain C++"),
                      ("pick/qt", "the Qt program's handler, comparing in QString"),
                      ("pick/scan", "the data structure's cost: a bare scan over vector<string>")]:
        t = times(bench, f"{key}/{SCALE}")
        pick.append(f"| {what} | {statistics.median(t) * 1e3:.3f} ms ±{spread(t):.0f}% | "
                    f"{paired(ours_pick, t)[0]:.3f} |")

    memory = ["| heap bytes per added university | ours | lean QListView | ratio |", "|---|---|---|---|"]
    mem_ours, mem_lean = bench[f"memory/ours/{SCALE}"][0], bench[f"memory/lean/{SCALE}"][0]
    for counter, what in [("catalogue_bytes", "in the catalogue"), ("list_bytes", "as a listed entry"),
                          ("bytes", "together")]:
        memory.append(f"| {what} | {mem_ours[counter]:.0f} | {mem_lean[counter]:.0f} | "
                      f"{mem_ours[counter] / mem_lean[counter]:.3f} |")

    growth = ["| universities added | \"Iniciar\" ours | lean QListView | ratio | pick ours | plain C++ | ratio | "
              "Qt program | vector scan |",
              "|---|---|---|---|---|---|---|---|---|"]
    for n in SIZES:
        i = {k: per_university(bench, f"iniciar/{k}", n) for k in ["ours", "lean"]}
        p = {k: per_university(bench, f"pick/{k}", n) for k in ["ours", "plain", "qt", "scan"]}
        growth.append(f"| {n:,} | {i['ours'] * 1e9:.0f} ns | {i['lean'] * 1e9:.0f} ns | {i['ours'] / i['lean']:.3f} | "
                      f"{p['ours'] * 1e9:.1f} ns | {p['plain'] * 1e9:.1f} ns | {p['ours'] / p['plain']:.3f} | "
                      f"{p['qt'] * 1e9:.1f} ns | {p['scan'] * 1e9:.2f} ns |")

    return "\n".join([*rows, "", *pick, "", *memory, "", "Cost per university:", "", *growth, *edit_tables(bench, seconds)])


def plot(bench, path):
    """Cost per university against the number added, on log axes, for ours and each floor."""
    try:
        import matplotlib
    except ImportError:
        log("python3-matplotlib is missing: no plot drawn")
        return
    matplotlib.use("Agg")
    matplotlib.rcParams["svg.hashsalt"] = "growth"  # the same file for the same figures
    import matplotlib.pyplot as plt

    fig, axes = plt.subplots(1, 2, figsize=(10, 4))
    panels = [("\"Iniciar\": listing every university", "iniciar",
               [("ours", "ours", "o-"), ("lean", "lean QListView + QStringListModel", "s--")]),
              ("pick of the last university", "pick",
               [("ours", "ours", "o-"), ("plain", "same algorithm, plain C++", "s--"),
                ("qt", "the Qt program's handler", "^:"), ("scan", "vector<string> scan", "d-.")])]
    for ax, (title, key, lines) in zip(axes, panels):
        for side, label, style in lines:
            ax.plot(SIZES, [per_university(bench, f"{key}/{side}", n) * 1e9 for n in SIZES], style, label=label)
        ax.set_xscale("log")
        ax.set_yscale("log")
        ax.set_title(title)
        ax.set_xlabel("universities added")
        ax.set_ylabel("ns per university (median)")
        ax.grid(True, which="both", alpha=0.3)
        ax.legend(fontsize="small")
    fig.tight_layout()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    fig.savefig(path, metadata={"Date": None})
    plt.close(fig)
    log(f"== plot: {path}")


def measure_scale(build):
    """The median time to build a window of 2n controls, by n."""
    out = os.path.join(build, "bench", "bench_scale.json")
    subprocess.run([os.path.join(build, "bench", "bench_scale"), "--benchmark_repetitions=3",
                    "--benchmark_out=" + out, "--benchmark_out_format=json"],
                   check=True, stdout=sys.stderr, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    with open(out) as f:
        return {b["run_name"].split("/")[2]: seconds(b) for b in json.load(f)["benchmarks"]
                if b.get("aggregate_name") == "median"}


def scale_table(scale):
    out = ["| controls in the window | build | per control |", "|---|---|---|"]
    for pairs, t in sorted(scale.items(), key=lambda item: int(item[0])):
        n = 2 * int(pairs)
        out.append(f"| {n:,} | {t * 1e3:.2f} ms | {t / n * 1e6:.2f} µs |")
    return "\n".join(out)


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "--tables"):
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    saved = os.path.join(build, "bench", "startup.json")
    if len(sys.argv) == 3:
        bench = read_benchmarks(build)
        with open(saved) as f:
            run = json.load(f)
    else:
        for tool in ["valgrind", "Xvfb"]:
            if not shutil.which(tool):
                sys.exit(f"{tool} is missing")
        load = os.getloadavg()[0]
        when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
        bench = run_benchmarks(build)
        run = {"when": when, "load": load, "startup": measure_startup(build)}
        log("== windows of many controls, embedding, checking")
        run["scale"] = measure_scale(build)
        run["embedding"] = embed.measure(build)
        run["check"] = form_check.measure(build)
        with open(saved, "w") as f:
            json.dump(run, f, indent=1)
    text = tables(bench, run["startup"], run["when"], run["load"])
    if "scale" in run:
        text += "\n\n" + scale_table(run["scale"]) + "\n\n" + embed.table(run["embedding"])
    if "check" in run:
        text += "\n\n" + form_check.table(run["check"])
    with open(os.path.join(build, "bench-results.md"), "w") as f:
        f.write(text + "\n")
    plot(bench, PLOT)
    print(text)


if __name__ == "__main__":
    main()
