#!/usr/bin/python3
"""Draws the meshes of a .glb side by side, or strips of frames of its clips, into one picture."""

import argparse
import json
import re
import struct
import sys
from dataclasses import replace
from pathlib import Path

import numpy as np
from PIL import ImageDraw

sys.dont_write_bytecode = True

from kit.mesh import box, join, triangles
from kit.palette import GRASS, to_srgb
from kit.raster import render, sheet

DTYPES = {5121: "u1", 5123: "<u2", 5125: "<u4", 5126: "<f4"}
WIDTHS = {"SCALAR": 1, "VEC3": 3, "VEC4": 4, "MAT4": 16}


class Model:
    """A file as kit.gltf writes it, still in glTF's axes."""

    def __init__(self, path):
        content = path.read_bytes()
        (length,) = struct.unpack_from("<I", content, 12)
        self.json = json.loads(content[20 : 20 + length])
        self.data = content[28 + length :]
        self._read = {}

    def read(self, index):
        accessor = self.json["accessors"][index]
        offset = self.json["bufferViews"][accessor["bufferView"]]["byteOffset"]
        count, width = accessor["count"], WIDTHS[accessor["type"]]
        return np.frombuffer(self.data, DTYPES[accessor["componentType"]], count * width, offset).reshape(count, width)

    def named(self, kind, pattern):
        return [entry for entry in self.json.get(kind, []) if re.fullmatch(pattern, entry["name"])]

    def mesh(self, entry):
        """Its bones are named by their indices."""
        return join(self._primitive(primitive) for primitive in entry["primitives"])

    def length(self, clip):
        return self.read(clip["samplers"][0]["input"])[-1, 0]

    def bones(self, clip, time):
        """Each bone's matrix in the model's space, at the frame nearest to `time`."""
        nodes = self.json["nodes"][: len(self.json["skins"][0]["joints"])]
        places = np.array([node["translation"] for node in nodes], float)
        turns = np.tile((0.0, 0, 0, 1), (len(nodes), 1))
        for channel, sampler in zip(clip["channels"], clip["samplers"]):
            times, values = self._keys(sampler)
            target, value = channel["target"], values[np.abs(times - time).argmin()]
            (places if target["path"] == "translation" else turns)[target["node"]] = value
        skews = np.cross(np.eye(3), turns[:, None, :3])
        matrices = np.tile(np.eye(4), (len(nodes), 1, 1))
        matrices[:, :3, :3] += 2 * turns[:, 3, None, None] * skews + 2 * skews @ skews
        matrices[:, :3, 3] = places
        for index, node in enumerate(nodes):
            for child in node.get("children", []):
                matrices[child] = matrices[index] @ matrices[child]
        return matrices

    def _keys(self, sampler):
        key = sampler["input"], sampler["output"]
        if key not in self._read:
            self._read[key] = self.read(sampler["input"])[:, 0], self.read(sampler["output"])
        return self._read[key]

    def rest(self):
        return self.bones({"channels": [], "samplers": []}, 0)

    def _primitive(self, primitive):
        corners = self.read(primitive["indices"]).reshape(-1, 3)
        values = {name: self.read(index)[corners] for name, index in primitive["attributes"].items()}
        material = self.json["materials"][primitive["material"]]
        color = values["COLOR_0"][:, 0] * material["pbrMetallicRoughness"]["baseColorFactor"][:3]
        mesh = replace(triangles(values["POSITION"]).slot(material["name"]), colors=to_srgb(color))
        if "JOINTS_0" not in values:
            return mesh
        return replace(mesh, bones=values["JOINTS_0"][..., :2].astype(str), blend=values["WEIGHTS_0"][..., 1])


def skinned(mesh, matrices):
    corners = np.concatenate([mesh.points, np.ones((len(mesh), 3, 1))], -1)
    moved = np.einsum("tcbij,tcj->tcbi", matrices[mesh.bones.astype(int)], corners)[..., :3]
    return replace(mesh, points=moved[:, :, 0] + (moved[:, :, 1] - moved[:, :, 0]) * mesh.blend[..., None])


def draw(mesh, label, arguments, **framing):
    picture = render(mesh.scale(-1, 1, 1), arguments.size, arguments.yaw, **framing)
    ImageDraw.Draw(picture).text((3, 2), label)
    return picture


def strips(model, arguments):
    mesh = join(map(model.mesh, model.named("meshes", arguments.meshes)))
    source = Model(arguments.clips_from) if arguments.clips_from else model
    if arguments.hold:
        item = Model(arguments.hold)
        hand = [node["name"] for node in model.json["nodes"]].index("WeaponHolder_R")
        mesh += item.mesh(item.json["meshes"][0]).move(*model.rest()[hand, :3, 3]).bind(str(hand))
    height, span = mesh.bounds[1][1], 1.45 * np.ptp(mesh.bounds, axis=0).max()
    ground = box(span * 0.6, 0.001, span * 0.6).paint(GRASS)
    for clip in source.named("animations", arguments.clips):
        for time in np.linspace(0, source.length(clip), arguments.columns, endpoint=not clip["extras"]["loop"]):
            posed = skinned(mesh, source.bones(clip, time) @ np.linalg.inv(model.rest()))
            yield draw(posed + ground, f"{clip['name']} {time:.2f}", arguments, center=(0, height * 0.6, 0), span=span)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("model", type=Path)
    parser.add_argument("picture", type=Path)
    parser.add_argument("--meshes", default=".*", help="a pattern for the meshes to draw")
    parser.add_argument("--clips", help="a pattern for the clips to draw, a row each")
    parser.add_argument("--clips-from", type=Path, help="the file that holds the clips, if another")
    parser.add_argument("--hold", type=Path, help="a model to put into the right hand")
    parser.add_argument("--columns", type=int, default=8)
    parser.add_argument("--size", type=int, default=220)
    parser.add_argument("--yaw", type=float, default=50)
    arguments = parser.parse_args()

    model = Model(arguments.model)
    if arguments.clips:
        pictures = list(strips(model, arguments))
    else:
        pictures = [draw(model.mesh(m), m["name"], arguments) for m in model.named("meshes", arguments.meshes)]
    if not pictures:
        sys.exit("nothing matches")
    sheet(pictures, min(arguments.columns, len(pictures))).save(arguments.picture)


if __name__ == "__main__":
    main()
