"""Writes meshes, a skeleton and its clips as binary glTF, mirroring X into that format's axes."""

import json
import struct

import numpy as np

from kit.mesh import GLOW
from kit.palette import WHITE, rgb, to_linear
from kit.space import quaternions

MIRROR = np.array([-1.0, 1.0, 1.0])
MIRROR_QUATERNION = np.array([1.0, -1.0, -1.0, 1.0])
COMPONENT_TYPES = {"uint8": 5121, "uint16": 5123, "uint32": 5125, "float32": 5126}
ELEMENT_TYPES = {1: "SCALAR", 3: "VEC3", 4: "VEC4", 16: "MAT4"}


def write_glb(path, meshes, slots=None, skeleton=None, clips=()):
    """Saves `meshes` (name to Mesh). `slots` gives materials their default colours.

    `skeleton` is a Rig, and `clips` are what its `bake` returns.
    """
    document = _Document(slots or {}, skeleton)
    for name, mesh in meshes.items():
        document.add_mesh(name, mesh)
    shifted = np.any([np.abs(clip.positions - skeleton.offsets).max((0, 2)) > 1e-5 for clip in clips], 0)
    for clip in clips:
        document.add_clip(clip, shifted)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(document.encode())


class _Document:
    """A glTF file under construction. Bones are its first nodes, in the skeleton's order."""

    def __init__(self, slots, skeleton):
        self.slots = slots
        self.skeleton = skeleton
        self.data = bytearray()
        self.accessors = {}
        self.materials = {}
        self.json = {"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": []}]}
        if skeleton:
            self._add_skeleton()

    def add_mesh(self, name, mesh):
        primitives = [
            self._primitive(mesh.keep(lambda *_: mesh.slots == slot), slot) for slot in np.unique(mesh.slots)
        ]
        node = {"name": name, "mesh": self._add("meshes", {"name": name, "primitives": primitives})}
        if self.skeleton:
            node["skin"] = 0
        self.json["scenes"][0]["nodes"].append(self._add("nodes", node))

    def add_clip(self, clip, shifted):
        """Only the bones marked in `shifted` get a translation track."""
        samplers, channels = [], []
        for bone in range(len(self.skeleton.names)):
            tracks = {"rotation": quaternions(clip.rotations[:, bone]) * MIRROR_QUATERNION}
            if shifted[bone]:
                tracks["translation"] = clip.positions[:, bone] * MIRROR
            for target, values in tracks.items():
                keys = [0, -1] if np.ptp(values, axis=0).max() < 1e-5 else slice(None)
                times = self._accessor(clip.times[keys, None], bounded=True)
                channels.append({"sampler": len(samplers), "target": {"node": bone, "path": target}})
                samplers.append({"input": times, "output": self._accessor(values[keys].round(5))})
        self._add("animations", {"name": clip.name, "samplers": samplers, "channels": channels, "extras": clip.extras})

    def encode(self):
        self.json["buffers"] = [{"byteLength": len(self.data)}]
        text = json.dumps(self.json, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        chunks = struct.pack("<I4s", len(text), b"JSON") + text
        chunks += struct.pack("<I4s", len(self.data), b"BIN\0") + self.data
        return struct.pack("<4sII", b"glTF", 2, 12 + len(chunks)) + chunks

    def _add(self, kind, entry):
        self.json.setdefault(kind, []).append(entry)
        return len(self.json[kind]) - 1

    def _accessor(self, rows, dtype="float32", bounded=False):
        rows = np.ascontiguousarray(rows, dtype)
        key = (rows.tobytes(), rows.shape, dtype, bounded)
        if key not in self.accessors:
            view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": rows.nbytes}
            self.data += rows.tobytes() + bytes(-rows.nbytes % 4)
            accessor = {
                "bufferView": self._add("bufferViews", view),
                "componentType": COMPONENT_TYPES[dtype],
                "type": ELEMENT_TYPES[rows.shape[1]],
                "count": len(rows),
            }
            if bounded:
                accessor.update(min=rows.min(0).tolist(), max=rows.max(0).tolist())
            self.accessors[key] = self._add("accessors", accessor)
        return self.accessors[key]

    def _material(self, slot):
        if slot not in self.materials:
            color = [*to_linear(self.slots.get(slot, WHITE)).tolist(), 1]
            material = {"name": slot, "pbrMetallicRoughness": {"baseColorFactor": color, "metallicFactor": 0}}
            if slot.startswith(GLOW + "_"):
                material["emissiveFactor"] = to_linear(rgb(slot[len(GLOW) :])).tolist()
            self.materials[slot] = self._add("materials", material)
        return self.materials[slot]

    def _primitive(self, mesh, slot):
        mesh = mesh.scale(*MIRROR)
        columns = [mesh.points.reshape(-1, 3), mesh.normals.repeat(3, 0), to_linear(mesh.colors).repeat(3, 0)]
        if self.skeleton:
            columns += self._skin_columns(mesh)
        vertices, indices = np.unique(np.hstack(columns).round(5) + 0.0, axis=0, return_inverse=True)
        attributes = {
            "POSITION": self._accessor(vertices[:, 0:3], bounded=True),
            "NORMAL": self._accessor(vertices[:, 3:6]),
            "COLOR_0": self._accessor(vertices[:, 6:9]),
        }
        if self.skeleton:
            attributes["JOINTS_0"] = self._accessor(vertices[:, 9:13], "uint8")
            attributes["WEIGHTS_0"] = self._accessor(vertices[:, 13:17])
        indices = self._accessor(indices.reshape(-1, 1), "uint16" if len(vertices) < 0xFFFF else "uint32")
        return {"attributes": attributes, "indices": indices, "material": self._material(str(slot))}

    def _skin_columns(self, mesh):
        names, index = np.unique(mesh.bones, return_inverse=True)
        joints = np.array([self.skeleton.names.index(name) for name in names])[index].reshape(-1, 2)
        blend = mesh.blend.ravel().round(3)
        weights = np.stack([1 - blend, blend], 1)
        return [np.pad(pair, ((0, 0), (0, 2))) for pair in (joints * (weights > 0), weights)]

    def _add_skeleton(self):
        heads = self.skeleton.heads * MIRROR
        for name, parent, offset in zip(self.skeleton.names, self.skeleton.parents, self.skeleton.offsets * MIRROR):
            node = self._add("nodes", {"name": name, "translation": offset.tolist()})
            if parent >= 0:
                self.json["nodes"][parent].setdefault("children", []).append(node)
        inverses = np.tile(np.eye(4), (len(heads), 1, 1))
        inverses[:, 3, :3] = -heads
        joints = list(range(len(heads)))
        self._add("skins", {"joints": joints, "inverseBindMatrices": self._accessor(inverses.reshape(-1, 16))})
        self.json["scenes"][0]["nodes"].append(0)
