#!/usr/bin/python3
"""Makes the game's models, clips, pictures and sounds from the recipes.

A recipe is a module under recipes/ with a function `make(out)` that writes files below the
directory `out`. It runs again only when its source, a module it imports from this directory, or a
file matching its optional `INPUTS` (a literal list of patterns below the project's root) changes.
A long recipe may set `PARTS` to a number: it is then run as that many jobs, `make(out, part)`,
each of which makes its own share. When TAVRIN_ART_CACHE names a directory, results are shared
through it between checkouts.
"""

import argparse
import ast
import hashlib
import importlib
import json
import multiprocessing
import os
import shutil
import sys
import tempfile
import time
import traceback
from concurrent.futures import ProcessPoolExecutor, as_completed
from functools import cache
from pathlib import Path

ART = Path(__file__).resolve().parent
PROJECT = ART.parent.parent
MANIFEST = ".recipes.json"
NICENESS = 5  # The art is made beside the compiler, which others wait for sooner.


@cache
def syntax(source):
    return ast.parse(source.read_text(), source)


def find_recipes():
    """Maps each recipe's dotted name to its source, without importing anything."""
    return {
        ".".join(source.relative_to(ART / "recipes").with_suffix("").parts): source
        for source in sorted((ART / "recipes").rglob("*.py"))
        if any(isinstance(n, ast.FunctionDef) and n.name == "make" for n in syntax(source).body)
    }


@cache
def imported_sources(source):
    """The files of this directory that `source` imports directly."""
    stems = []
    for node in ast.walk(syntax(source)):
        if isinstance(node, ast.Import):
            stems += [ART.joinpath(*alias.name.split(".")) for alias in node.names]
        elif isinstance(node, ast.ImportFrom):
            base = source.parents[node.level - 1] if node.level else ART
            module = base.joinpath(*(node.module or "").split("."))
            stems += [module] + [module / alias.name for alias in node.names]
    files = [file for stem in stems for file in (stem.with_suffix(".py"), stem / "__init__.py")]
    return [file for file in files if file.is_file()]


def declared(source, name, default):
    """The literal value of a module's `name`, without importing it."""
    for node in syntax(source).body:
        if isinstance(node, ast.Assign) and getattr(node.targets[0], "id", None) == name:
            return ast.literal_eval(node.value)
    return default


def declared_inputs(source):
    return [file for pattern in declared(source, "INPUTS", []) for file in PROJECT.glob(pattern) if file.is_file()]


def find_jobs():
    """Maps each job's name to its recipe, its part (or None) and its key."""
    jobs = {}
    for name, source in find_recipes().items():
        key, parts = fingerprint(source), declared(source, "PARTS", None)
        jobs |= {f"{name}#{part}": (name, part, key) for part in range(parts)} if parts else {name: (name, None, key)}
    return jobs


def fingerprint(recipe_source):
    """A hash of everything that a recipe's results depend on."""
    files, pending = set(), [recipe_source]
    while pending:
        source = pending.pop()
        if source not in files:
            files.add(source)
            files.update(declared_inputs(source))
            pending += imported_sources(source)
    digest = hashlib.sha256(recipe_source.name.encode())
    for file in sorted(files):
        digest.update(str(file.relative_to(PROJECT)).encode() + file.read_bytes())
    return digest.hexdigest()[:24]


def cook(name, part, result):
    """Runs a recipe so that the directory `result` appears complete or not at all."""
    with tempfile.TemporaryDirectory(dir=result.parent) as scratch:
        staging = Path(scratch) / "out"
        staging.mkdir()
        recipe = importlib.import_module(f"recipes.{name}")
        recipe.make(staging) if part is None else recipe.make(staging, part)
        try:
            staging.rename(result)
        except OSError:
            if not result.is_dir():  # Otherwise another checkout has just made the same thing.
                raise


def run(job, name, part, key, store, out):
    """Brings one job's files into `out`. Returns their paths within it, and the seconds it took to make them."""
    started, seconds = time.monotonic(), None
    result = store / f"{job}-{key}"
    if not result.is_dir():
        cook(name, part, result)
        seconds = round(time.monotonic() - started, 1)
    shutil.copytree(result, out, dirs_exist_ok=True, copy_function=shutil.copyfile)
    return sorted(str(file.relative_to(result)) for file in result.rglob("*") if file.is_file()), seconds


def is_current(record, key, out):
    return record["key"] == key and all((out / file).exists() for file in record["files"])


def update(out, store, prefixes, jobs):
    """Runs the chosen recipes that are out of date. Returns whether all succeeded."""
    manifest = out / MANIFEST
    made = json.loads(manifest.read_text()) if manifest.exists() else {}
    every = find_jobs()
    took = {name: record.get("seconds", 0) for name, record in made.items()}
    for name in [n for n in made if n.startswith(prefixes)]:
        if not is_current(made[name], every.get(name, (None,) * 3)[2], out):
            for file in made.pop(name)["files"]:
                (out / file).unlink(missing_ok=True)

    # The longest start first, so that they do not hold up the end.
    stale = [name for name in every if name.startswith(prefixes) and name not in made]
    stale.sort(key=lambda name: -took.get(name, 0))
    # A process for each job, so that none finds what another left behind, such as the state of a random generator.
    fresh = {"mp_context": multiprocessing.get_context("forkserver"), "max_tasks_per_child": 1}
    # Only this process writes the progress lines, so that no two jobs' lines run into each other.
    with ProcessPoolExecutor(jobs, initializer=os.nice, initargs=(NICENESS,), **fresh) as pool:
        running = {pool.submit(run, name, *every[name], store, out): name for name in stale}
        for job in as_completed(running):
            name = running[job]
            if job.exception():
                print(f"art: {name} failed", file=sys.stderr)
                traceback.print_exception(job.exception())
                continue
            files, seconds = job.result()
            if seconds is not None:
                print(f"art: {name} ({seconds} s)", flush=True)
            made[name] = {"key": every[name][2], "files": files, "seconds": seconds or took.get(name, 0)}
    if stale or not manifest.exists():
        manifest.write_text(json.dumps(made, indent=1, sort_keys=True))
    return all(name in made for name in stale)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, required=True, help="where the results go")
    parser.add_argument("--jobs", type=int, help="recipes run at once (default: one per core)")
    parser.add_argument("only", nargs="*", help="run only recipes whose names start with these")
    arguments = parser.parse_args()

    sys.dont_write_bytecode = True
    os.environ["PYTHONDONTWRITEBYTECODE"] = "1"  # Also for the processes that run the recipes.
    os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")  # The recipes already fill the cores.
    arguments.out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        store = Path(os.environ.get("TAVRIN_ART_CACHE") or scratch)
        store.mkdir(parents=True, exist_ok=True)
        os.environ["TAVRIN_ART_SHARED"] = str(store / "shared")
        succeeded = update(arguments.out, store, tuple(arguments.only or [""]), arguments.jobs)
    sys.exit(0 if succeeded else 1)


if __name__ == "__main__":
    main()
