"""Flat-shaded meshes: a few primitives, and operations that each return a new mesh.

    tree = cylinder(0.2, 2).paint(WOOD) + cone(1.2, 3).move(y=1.5).paint(LEAF).mottle(0.06)
"""

from dataclasses import dataclass, fields, replace

import numpy as np

from kit.space import basis, rotation, unit

PLAIN = "Plain"
GLOW = "Glow"


@dataclass(frozen=True, eq=False)
class Mesh:
    """Loose triangles. The cross product of a triangle's first two edges points outwards."""

    points: np.ndarray  # (triangles, 3, 3)
    colors: np.ndarray  # (triangles, 3), sRGB
    slots: np.ndarray  # (triangles,), names of materials
    bones: np.ndarray  # (triangles, 3, 2), the two bones that carry each corner
    blend: np.ndarray  # (triangles, 3), the share of the second bone

    def __add__(self, other):
        return join([self, other])

    def __len__(self):
        return len(self.points)

    @property
    def centers(self):
        return self.points.mean(1)

    @property
    def normals(self):
        a, b, c = self.points.transpose(1, 0, 2)
        return unit(np.cross(b - a, c - a))

    @property
    def bounds(self):
        return self.points.min((0, 1)), self.points.max((0, 1))

    def move(self, x=0, y=0, z=0):
        return replace(self, points=self.points + (x, y, z))

    def turn(self, x=0, y=0, z=0):
        return self.transform(rotation(x, y, z))

    def scale(self, x, y=None, z=None):
        return self.transform(np.diag([x, x, x] if y is None else [x, y, z]))

    def transform(self, matrix):
        result = replace(self, points=self.points @ matrix.T)
        return result.inside_out() if np.linalg.det(matrix) < 0 else result

    def warp(self, function):
        """Moves every corner to `function(x, y, z)`, which takes and returns three arrays."""
        return replace(self, points=np.stack(function(*np.moveaxis(self.points, -1, 0)), -1))

    def inside_out(self):
        return replace(self, points=self.points[:, ::-1], bones=self.bones[:, ::-1], blend=self.blend[:, ::-1])

    def two_sided(self):
        return self + self.inside_out()

    def mirror(self):
        """The same on the other side of X; bones that end in "_R" and "_L" change places."""
        names, index = np.unique(self.bones, return_inverse=True)
        other = np.array([n[:-2] + {"_R": "_L", "_L": "_R"}.get(n[-2:], n[-2:]) for n in names])
        return replace(self, bones=other[index].reshape(self.bones.shape)).scale(-1, 1, 1)

    def both_sides(self):
        return self + self.mirror()

    def around(self, count):
        """`count` copies, evenly turned about Y."""
        return join(self.turn(y=360 * i / count) for i in range(count))

    def keep(self, where):
        """Only the triangles whose centres satisfy `where(x, y, z)`."""
        chosen = self._chosen(where)
        return Mesh(*(getattr(self, field.name)[chosen] for field in fields(Mesh)))

    def paint(self, color, where=None):
        return replace(self, colors=np.where(self._chosen(where)[:, None], color, self.colors))

    def slot(self, name, where=None):
        """Gives triangles a material, whose colour multiplies their paint and can be replaced."""
        return replace(self, slots=np.where(self._chosen(where), name, self.slots))

    def glow(self, color):
        """Paints the mesh in a colour that shines by itself."""
        return self.paint(color).slot(GLOW + "_%02x%02x%02x" % tuple(round(c * 255) for c in color))

    def mottle(self, amount=0.05, seed=0):
        """Varies each triangle's brightness a little."""
        factors = np.random.default_rng(seed).uniform(1 - amount, 1 + amount, (len(self), 1))
        return replace(self, colors=np.clip(self.colors * factors, 0, 1))

    def roughen(self, amount, seed=0):
        """Moves corners at random; those that met still meet."""
        corners, index = np.unique(self.points.reshape(-1, 3).round(4) + 0.0, axis=0, return_inverse=True)
        offsets = np.random.default_rng(seed).uniform(-amount, amount, corners.shape)
        return replace(self, points=self.points + offsets[index].reshape(self.points.shape))

    def bind(self, bone):
        """Fixes the whole mesh to one bone."""
        return replace(self, bones=np.full(self.bones.shape, bone), blend=np.zeros_like(self.blend))

    def bind_along(self, axis, **stops):
        """Skins by position: a bone holds its coordinate on `axis` and fades towards the next."""
        names = np.array(sorted(stops, key=stops.get))
        place = np.interp(self.points[..., "xyz".index(axis)], sorted(stops.values()), range(len(names)))
        first = np.minimum(place.astype(int), len(names) - 2)
        return replace(self, bones=np.stack([names[first], names[first + 1]], -1), blend=place - first)

    def _chosen(self, where):
        return np.ones(len(self), bool) if where is None else where(*self.centers.T)


def triangles(points):
    """A white mesh of the given triangles."""
    points = np.asarray(points, dtype=float).reshape(-1, 3, 3)
    n = len(points)
    return Mesh(points, np.ones((n, 3)), np.full(n, PLAIN), np.full((n, 3, 2), ""), np.zeros((n, 3)))


def join(meshes):
    meshes = list(meshes) or [triangles([])]
    return Mesh(*(np.concatenate([getattr(m, field.name) for m in meshes]) for field in fields(Mesh)))


def loft(rings, caps=True):
    """A skin over rings of equally many points, facing outwards whichever way they run."""
    rings = np.asarray(rings, dtype=float)
    turned = np.roll(rings, -1, 1)
    a, b, c, d = rings[:-1], turned[:-1], turned[1:], rings[1:]
    walls = np.stack([a, b, c, a, c, d], 2).reshape(-1, 3, 3)
    hubs = np.broadcast_to(rings.mean(1, keepdims=True), rings.shape)
    lids = [np.stack([hubs[0], turned[0], rings[0]], 1), np.stack([hubs[-1], rings[-1], turned[-1]], 1)]
    closed = np.concatenate([walls, *lids])
    points = closed if caps else walls
    area = np.linalg.norm(np.cross(points[:, 1] - points[:, 0], points[:, 2] - points[:, 0]), axis=1)
    mesh = triangles(points[area > 1e-10])
    return mesh if np.linalg.det(closed).sum() >= 0 else mesh.inside_out()


def circle(sides):
    """Points on the unit circle in XZ, symmetrical in X, with a flat side towards +Z."""
    angles = (np.arange(sides) + 0.5) * 2 * np.pi / sides
    return np.stack([np.sin(angles), np.zeros(sides), np.cos(angles)], 1)


def lathe(profile, sides=8, caps=True):
    """Turns a list of (radius, y) about Y."""
    return loft([circle(sides) * radius + (0, y, 0) for radius, y in profile], caps)


def tube(path, radii, sides=6, caps=True):
    """Follows a path. `radii` is one radius, or for each point a radius or (across X, the other)."""
    path = np.asarray(path, dtype=float)
    radii = [radii] * len(path) if np.isscalar(radii) else radii
    steps = unit(np.diff(path, axis=0))
    tangents = np.concatenate([steps[:1], steps[:-1] + steps[1:], steps[-1:]])
    rings, side = [], (1, 0, 0)
    for point, tangent, radius in zip(path, tangents, radii, strict=True):
        frame = basis(tangent, side)
        side = frame[:, 0]
        wide, deep = np.broadcast_to(radius, 2)
        rings.append((circle(sides) * (wide, 0, deep)) @ frame.T + point)
    return loft(rings, caps)


def cylinder(radius, height, sides=8, top=None):
    """Stands on the origin."""
    return lathe([(radius, 0), (radius if top is None else top, height)], sides)


def cone(radius, height, sides=8):
    return cylinder(radius, height, sides, top=0)


def sphere(radius, sides=8, rows=5):
    angles = np.linspace(0, np.pi, rows + 1)
    return lathe(zip(radius * np.sin(angles), -radius * np.cos(angles)), sides)


def box(x, y, z, bevel=0):
    """Centred on the origin, with its edges cut back by `bevel`."""

    def ring(inset, height):
        a, b, cut = x / 2 - inset, z / 2 - inset, bevel - inset
        quarter = [(a - cut, b), (a, b - cut), (a, cut - b), (a - cut, -b)]
        return [(u * sign, height, v * sign) for sign in (1, -1) for u, v in quarter]

    if not bevel:
        corners = ((1, 1), (1, -1), (-1, -1), (-1, 1))
        bottom, top = ([(u * x / 2, h, v * z / 2) for u, v in corners] for h in (-y / 2, y / 2))
        return loft([bottom, top], caps=False) + polygon(top) + polygon(bottom[::-1])
    return loft([ring(bevel, -y / 2), ring(0, bevel - y / 2), ring(0, y / 2 - bevel), ring(bevel, y / 2)])


def polygon(points):
    """One convex face."""
    return triangles([(points[0], b, c) for b, c in zip(points[1:], points[2:])])


def prism(outline, depth):
    """An (x, y) outline, all of it visible from its middle, made `depth` thick along Z."""
    return loft([[(x, y, z) for x, y in outline] for z in (-depth / 2, depth / 2)])
