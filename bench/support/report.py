#!/usr/bin/env python3
"""Prints the table of bench/run: each figure of bench/targets.txt with its median over the
repetitions, the spread of the repetitions, the target and the ratio to it.

    report.py TARGETS RESULTS_DIR

RESULTS_DIR holds one Google Benchmark JSON file per program (<program>.json). A ratio of at most
1.00 meets the target, whichever way the target points. The exit code is 0 when every figure
with a target was measured and meets it, 1 otherwise.
"""

import json
import statistics
import sys
from pathlib import Path

UNITS_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


class Target:
    def __init__(self, text):
        parts = text.split()
        self.text = text
        self.op = parts[0] if parts and parts[0] in ("<=", ">=", "==") else None
        self.value = float(parts[1]) if self.op and len(parts) > 1 else None
        self.unit = parts[2] if self.op and len(parts) > 2 else ""

    def in_unit(self, value, measure):
        """The figure in the target's unit (times are read in ns)."""
        if measure in ("time", "cpu") and self.unit in UNITS_NS:
            return value / UNITS_NS[self.unit]
        return value

    def ratio(self, value):
        if self.op == "<=":
            return value / self.value if self.value else float("inf")
        if self.op == ">=":
            return self.value / value if value else float("inf")
        return None

    def met(self, values, measure):
        if self.op == "==":
            return all(v == self.value for v in values)
        return self.ratio(self.in_unit(statistics.median(values), measure)) <= 1.0


def read_targets(path):
    rows = []
    for line in Path(path).read_text().splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        program, case, measure, *target = line.split()
        rows.append((program, case, measure, Target(" ".join(target))))
    return rows


def read_runs(results):
    """(program, case) -> list of runs of every repetition; and the programs that ran."""
    runs = {}
    programs = set()
    for file in sorted(Path(results).glob("*.json")):
        try:
            data = json.loads(file.read_text())
        except (OSError, ValueError) as error:
            print(f"report: cannot read {file}: {error}", file=sys.stderr)
            continue
        programs.add(file.stem)
        for run in data.get("benchmarks", []):
            if run.get("run_type", "iteration") != "iteration":
                continue
            runs.setdefault((file.stem, run.get("run_name", run["name"])), []).append(run)
    return runs, programs


def figure(run, measure):
    if measure in ("time", "cpu"):
        key = "real_time" if measure == "time" else "cpu_time"
        return run[key] * UNITS_NS.get(run.get("time_unit", "ns"), 1.0)
    return run.get(measure)


def shown(value, target, measure):
    if measure in ("time", "cpu"):
        for unit in ("s", "ms", "us", "ns"):
            if value >= UNITS_NS[unit] or unit == "ns":
                return f"{value / UNITS_NS[unit]:.3g} {unit}"
    text = f"{target.in_unit(value, measure):.3g}"
    return f"{text} {target.unit}".strip()


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    rows = read_targets(argv[1])
    runs, programs = read_runs(argv[2])
    table = [("figure", "median", "spread", "target", "ratio", "")]
    failed = 0
    for program, case, measure, target in rows:
        name = f"{program} {case}" + ("" if measure == "time" else f" {measure}")  # "cpu": CPU time
        found = runs.get((program, case))
        if not found:
            if program in programs:
                failed += 1
                table.append((name, "-", "", target.text, "", "no such case"))
            continue  # a program left out of this run is not a failure
        errors = [r.get("error_message", "failed") for r in found if r.get("error_occurred")]
        if errors:
            failed += 1
            table.append((name, "-", "", target.text, "", "FAILED: " + errors[0]))
            continue
        values = [figure(r, measure) for r in found]
        if any(v is None for v in values):
            failed += target.op is not None
            table.append((name, "-", "", target.text, "", f"no counter '{measure}'"))
            continue
        median = statistics.median(values)
        spread = (max(values) - min(values)) / median if median else 0.0
        ratio = target.ratio(target.in_unit(median, measure)) if target.op in ("<=", ">=") else None
        verdict = ""
        if target.op:
            verdict = "ok" if target.met(values, measure) else "MISSED"
            failed += verdict != "ok"
        table.append((name, shown(median, target, measure), f"{spread:.0%}" if len(values) > 1 else "",
                      target.text, f"{ratio:.3g}" if ratio is not None else "", verdict))
    widths = [max(len(row[i]) for row in table) for i in range(len(table[0]))]
    for row in table:
        print("  ".join(cell.ljust(widths[i]) for i, cell in enumerate(row)).rstrip())
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
