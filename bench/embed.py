#!/usr/bin/env python3
"""What embedding a form description costs as it grows: the build's own script
(cmake/embed.cmake) writes the resource table, and the compiler of the build compiles it as the
build does. Reports the wall time of each step and the compiler's peak resident memory.

usage: bench/embed.py BUILD_DIR   (run by bench/run.py; any configured build directory will do)
"""

import os
import subprocess
import sys
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZES_MB = [1, 10, 50]


def cache_value(build, key):
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith(key + ":"):
                return line.split("=", 1)[1].strip()
    sys.exit(f"{key} is not in {build}/CMakeCache.txt")


def timed(cmd):
    """Wall seconds and the peak resident memory (KiB) of the command, which must succeed."""
    start = time.perf_counter()
    child = subprocess.Popen(cmd, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    if status != 0:
        sys.exit(f"failed: {' '.join(cmd)}")
    return seconds, usage.ru_maxrss


def description(path, megabytes):
    """A window whose caption alone is that many megabytes."""
    head = b'object Form1: TForm1 {\n  Caption = "'
    tail = b'"\n}\n'
    with open(path, "wb") as f:
        f.write(head + b"A" * (megabytes * 1024 * 1024 - len(head) - len(tail)) + tail)


def measure(build):
    cmake = cache_value(build, "CMAKE_COMMAND")
    cxx = cache_value(build, "CMAKE_CXX_COMPILER")
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        for mb in SIZES_MB:
            form = os.path.join(tmp, f"Form{mb}.form")
            table = os.path.join(tmp, f"table{mb}.cpp")
            description(form, mb)
            script, _ = timed([cmake, f"-DOUT={table}", f"-DENTRIES=TForm1={form}", f"-DSOURCE_DIR={tmp}",
                               "-P", os.path.join(SOURCE, "cmake", "embed.cmake")])
            compile_s, rss = timed([cxx, "-std=c++20", "-O2", "-I", os.path.join(SOURCE, "vcl", "include"),
                                    "-c", table, "-o", table + ".o"])
            rows.append((mb, script, compile_s, rss))
    return rows


def table(rows):
    out = ["| description | embed.cmake | compile | compiler peak RSS |", "|---|---|---|---|"]
    for mb, script, compile_s, rss in rows:
        out.append(f"| {mb} MB | {script * 1e3:.0f} ms | {compile_s * 1e3:.0f} ms | {rss / 1024:.1f} MiB |")
    return "\n".join(out)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    print(table(measure(os.path.abspath(sys.argv[1]))))
