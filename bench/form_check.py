#!/usr/bin/env python3
"""What `vcl-form check` takes as a description grows: descriptions of 16,000 and 64,000
controls from bench/make_form.py, of one class and of a mix, each checked 5 times; the median
wall time, and the time per control. A check that grows in step with the controls takes the
same per control at both sizes.

usage: bench/form_check.py BUILD_DIR   (run by bench/run.py; any build with bin/vcl-form will do)
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

import make_form

SIZES = [16000, 64000]
RUNS = 5
MIXES = {
    "buttons": ["TButton"],
    "labels": ["TLabel"],
    "labels, edit boxes, buttons": ["TLabel", "TEdit", "TButton"],
    "all four": make_form.CLASSES,
}


def measure(build):
    tool = os.path.join(build, "bin", "vcl-form")
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, classes in MIXES.items():
            for n in SIZES:
                path = os.path.join(tmp, "scale.form")
                with open(path, "w") as f:
                    f.write(make_form.description(n, classes))
                runs = []
                for _ in range(RUNS):
                    start = time.perf_counter()
                    status = subprocess.run([tool, "check", path], stderr=subprocess.DEVNULL).returncode
                    runs.append(time.perf_counter() - start)
                    if status != 0:
                        sys.exit(f"vcl-form check refused the description of {n} {name}")
                rows.append((name, n, statistics.median(runs)))
    return rows


def table(rows):
    out = ["| vcl-form check of | controls | wall, median of 5 | per control |", "|---|---|---|---|"]
    for name, n, t in rows:
        out.append(f"| {name} | {n:,} | {t:.2f} s | {t / n * 1e6:.1f} µs |")
    return "\n".join(out)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    print(table(measure(os.path.abspath(sys.argv[1]))))
