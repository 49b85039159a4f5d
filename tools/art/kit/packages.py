"""The third-party icon set and font, which are installed on first use and never committed."""

import os
import subprocess
from pathlib import Path

INPUTS = ["tools/setup/assets"]
PROJECT = Path(__file__).resolve().parents[3]


def package(name):
    """The directory of an installed package."""
    subprocess.run([PROJECT / "tools/setup/assets"], check=True, stdout=subprocess.DEVNULL)
    return Path(os.environ.get("TAVRIN_ART_CACHE") or PROJECT / ".cache") / "node_modules" / name


def title_font():
    return package("@fontsource/cinzel") / "files/cinzel-latin-700-normal.woff"


def system_font(name, family="noto"):
    return Path("/usr/share/fonts/truetype") / family / f"{name}.ttf"
