"""Writes a land as the terrain files that the game loads."""

import numpy as np
import yaml
from PIL import Image

from kit.vector import save_picture
from recipes.world.land import CELL, LAYERS

HEIGHT_RANGE = 65535 / 400  # A step of 2.5 mm, so that the heights of places are stored exactly.
FAR_DISTANCE = 70


def write_terrain(out, land):
    folder = f"World/{land.name}"
    heights = np.rint(land.heights[::CELL, ::CELL] / HEIGHT_RANGE * 65535).astype(np.uint16)
    save_picture(out, f"{folder}/Heights", Image.fromarray(heights))
    save_picture(out, f"{folder}/Colors", land.ground_picture())
    weights = np.pad(land.weights[1::CELL, 1::CELL], ((0, 0), (0, 0), (0, -len(LAYERS) % 4)))
    sheets = np.split(np.rint(weights * 255).astype(np.uint8), weights.shape[2] // 4, 2)
    for number, sheet in enumerate(sheets):
        save_picture(out, f"{folder}/Weights{number}", Image.fromarray(sheet))

    for name, rows in land.instances.items():
        (out / folder / f"{name}.bin").write_bytes(rows.astype("<f4").tobytes())
    record = {
        "type": "TerrainData",
        "origin": [0, 0, 0],
        "size": [land.width, HEIGHT_RANGE, land.length],
        "heights": f"{folder}/Heights",
        "layers": [{"name": name, "color": color.round(3).tolist()} for name, color in LAYERS.items()],
        "weights": [f"{folder}/Weights{number}" for number in range(len(sheets))],
        "colors": f"{folder}/Colors",
        "waterLevel": land.water,
        "props": [describe(land, name) | {"instances": f"{folder}/{name}"} for name in land.instances],
    }
    (out / folder / "Terrain.yaml").write_text(yaml.safe_dump(record, sort_keys=False, default_flow_style=None))


def describe(land, name):
    prop, mesh = land.props[name], f"{land.models[name]}#{name}"
    record = {"mesh": mesh, "drawDistance": prop.draw_distance, "layer": prop.layer, "collider": prop.collider}
    if prop.far:
        record |= {"farMesh": f"{mesh}Far", "farDistance": max(FAR_DISTANCE, prop.draw_distance // 4)}
    if prop.tag:
        record["tag"] = prop.tag
    if prop.hidden_within:
        record["hiddenWithin"] = prop.hidden_within
    if prop.close:
        record["closeMesh"] = f"{mesh}Close"
    if prop.stands_alone:
        record["standsAlone"] = True
    if prop.kept_whole:
        record["keptWhole"] = True
    return record
