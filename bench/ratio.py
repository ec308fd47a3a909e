"""Prints Google Benchmark results beside their baselines.

A case "X_Baseline" is the baseline of the case "X" (arguments after a '/'
are kept). ratio = baseline time / our time: above 1.0 we are faster.
Throughput counters (bytes or items per second) are shown as given.
"""
import json
import sys

data = json.load(sys.stdin)
runs = {b["name"]: b for b in data["benchmarks"] if b.get("run_type", "iteration") == "iteration"}


def split(name):
    base, _, args = name.partition("/")
    return base, args


for name, run in runs.items():
    base, args = split(name)
    if base.endswith("_Baseline"):
        continue
    bl_name = base + "_Baseline" + ("/" + args if args else "")
    line = f"{name:<48} {run['real_time']:>12.1f} {run['time_unit']}"
    rate = run.get("bytes_per_second") or run.get("items_per_second")
    if rate:
        line += f"  {rate / 1e6:10.2f} M/s"
    if bl_name in runs:
        bl = runs[bl_name]
        line += f"   baseline {bl['real_time']:>12.1f} {bl['time_unit']}   ratio {bl['real_time'] / run['real_time']:.3f}"
    print(line)
