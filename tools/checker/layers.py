"""Fails if an include runs against the direction of the project's dependencies.

usage: layers.py MODULE=DEPENDENCY,DEPENDENCY ...     (the engine's modules, as the build declares them)
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
DIRECT = {name: set(filter(None, uses.split(","))) for name, uses in (a.split("=") for a in sys.argv[1:])}


def reachable(module):
    return {module}.union(*(reachable(other) for other in DIRECT[module]))


def allowed(source, target):
    """Both are paths below the root, as tuples."""
    if source[0] == "engine":
        return target[0] == "engine" and target[1] in reachable(source[1])
    if source[0] == "services":
        return target[0] in ("services", "engine")
    if target[0] != "game":
        return target[0] == "engine"
    sides = {"client", "server"}
    source_side, target_side = sides & set(source), sides & set(target)
    if source_side:
        return target_side <= source_side
    return not target_side or source[-1].endswith(".cpp")


def main():
    faults = 0
    for top in ("engine", "services", "game"):
        for file in sorted(f for pattern in ("*.h", "*.cpp") for f in (ROOT / top).rglob(pattern)):
            source = file.relative_to(ROOT)
            for included in re.findall(r'^#include "(.+)"', file.read_text(), re.M):
                if not allowed(source.parts, pathlib.PurePath(included).parts):
                    print(f"{source} may not include {included}")
                    faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
