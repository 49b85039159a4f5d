"""Results that several recipes need: the first recipe to ask makes one, and the others read it back.

    picture = shared(__name__, "Town", lambda: paint("Town"))

The maker names the folder in TAVRIN_ART_SHARED; without it, as when a recipe runs alone, each call makes its
own. A result is keyed by the module that asks for it, so that a change to that module's source, to what it
imports or to the files that it reads makes the result again.
"""

import fcntl
import os
import pickle
import sys
from pathlib import Path

FOLDER = "TAVRIN_ART_SHARED"


def shared(module, name, make):
    folder = os.environ.get(FOLDER)
    if not folder:
        return make()
    from make import fingerprint

    path = Path(folder) / f"{module}-{fingerprint(Path(sys.modules[module].__file__))}" / f"{name}.pickle"
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path.with_suffix(".lock"), "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)  # Whoever waits here reads what the holder makes.
        if path.exists():
            return pickle.loads(path.read_bytes())
        result = make()
        staging = path.with_suffix(".partial")
        staging.write_bytes(pickle.dumps(result, pickle.HIGHEST_PROTOCOL))
        staging.rename(path)
        return result
