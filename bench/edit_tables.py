"""The edit box's table for bench/run.py: the cost of each key, handled and painted, and of a
paste, for texts of 1 kB to 10 MB, against the toolkit's line edit holding the whole text (up
to 100 kB; beyond that it takes seconds a key); the box's memory against the text's bytes."""

import statistics

SIZES = [1 << 10, 10 << 10, 100 << 10, 1 << 20, 10 << 20]
STEPS = [("type", "type a character (or Backspace)"), ("move", "Right"), ("select", "Shift+Right"),
         ("blink", "paint alone (each blink)")]


def size_name(n):
    return f"{n >> 20} MiB" if n >= 1 << 20 else f"{n >> 10} KiB"


def edit_tables(bench, seconds):
    """bench: run.py's figures by name, each a list of repetitions; seconds: the time of one."""
    if "edit/type/ours/1024" not in bench:
        return []

    def runs(key):
        return bench[key] if isinstance(bench[key], list) else [bench[key]]

    def ms(key):
        return f"{statistics.median(seconds(b) for b in runs(key)) * 1e3:.2f} ms" if key in bench else "–"

    def counter(key, name):
        return statistics.median(b[name] for b in runs(key))

    def slowest(key):
        return f"{max(b['slowest_ms'] for b in runs(key)):.1f} ms" if key in bench else "–"

    out = ["| edit box, text of | " + " | ".join(size_name(n) for n in SIZES) + " |",
           "|---|" + "---|" * len(SIZES)]
    for step, what in STEPS:
        out.append(f"| {what}, mean | " + " | ".join(ms(f"edit/{step}/ours/{n}") for n in SIZES) + " |")
        out.append(f"| {what}, slowest | " + " | ".join(slowest(f"edit/{step}/ours/{n}") for n in SIZES) + " |")
        out.append(f"| {what}, Qt line edit | " + " | ".join(ms(f"edit/{step}/qt/{n}") for n in SIZES) + " |")
    out.append("| paste with Ctrl+V | " + " | ".join(ms(f"edit/paste/ours/{n}") for n in SIZES) + " |")
    for name, what in [("heap_per_byte", "heap held, per byte of UTF-8"),
                       ("rss_per_byte", "resident memory grown, per byte"),
                       ("rss_left_kB", "resident memory left once emptied by Ctrl+A, Delete (kept for undo), kB")]:
        out.append(f"| {what} | " + " | ".join(
            f"{counter(f'edit/paste/ours/{n}', name):.2f}" if f"edit/paste/ours/{n}" in bench else "–"
            for n in SIZES) + " |")
    return ["", *out]
