#!/usr/bin/env python3
"""Makes the content's glTF meshes from boxes: content/meshes/doll.gltf (a small doll: head,
body, arms apart from it, two legs) and content/meshes/chair.gltf (four legs, a seat, a back).
Each is one .gltf file with its buffer inside (positions, normals, UVs, 16-bit indices), in
glTF's own axes (+y up, the front facing +z), centred on its bounding box; the sizes printed are
the "size" of their assets.json entries. Always the same output for the same script.

    python3 scripts/make-meshes.py [--out DIR]
"""
import argparse
import base64
import json
import os
import struct

# Boxes as (min x, min y, min z, max x, max y, max z), before centring.
DOLL = [
    (-0.11, 0.74, -0.09, 0.11, 1.00, 0.09),   # head
    (-0.12, 0.35, -0.07, 0.12, 0.70, 0.07),   # body
    (-0.23, 0.40, -0.04, -0.17, 0.68, 0.04),  # arms, a gap from the body
    (0.17, 0.40, -0.04, 0.23, 0.68, 0.04),
    (-0.10, 0.00, -0.05, -0.03, 0.35, 0.05),  # legs, a gap between them
    (0.03, 0.00, -0.05, 0.10, 0.35, 0.05),
]
CHAIR = [
    (-0.225, 0.00, -0.225, -0.175, 0.45, -0.175),  # legs
    (0.175, 0.00, -0.225, 0.225, 0.45, -0.175),
    (-0.225, 0.00, 0.175, -0.175, 0.45, 0.225),
    (0.175, 0.00, 0.175, 0.225, 0.45, 0.225),
    (-0.225, 0.45, -0.225, 0.225, 0.50, 0.225),    # seat
    (-0.225, 0.50, -0.225, 0.225, 0.95, -0.185),   # back
]


def box_faces(b):
    """24 vertices (position, normal, uv) and 36 indices of one box."""
    x0, y0, z0, x1, y1, z1 = b
    verts, idx = [], []
    faces = [
        ((1, 0, 0), [(x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1)]),
        ((-1, 0, 0), [(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)]),
        ((0, 1, 0), [(x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0)]),
        ((0, -1, 0), [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)]),
        ((0, 0, 1), [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]),
        ((0, 0, -1), [(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)]),
    ]
    uvs = [(0, 1), (1, 1), (1, 0), (0, 0)]
    for n, corners in faces:
        base = len(verts)
        for c, uv in zip(corners, uvs):
            verts.append((c, n, uv))
        idx += [base, base + 1, base + 2, base, base + 2, base + 3]
    return verts, idx


def write_gltf(path, boxes):
    lo = [min(b[i] for b in boxes) for i in range(3)]
    hi = [max(b[i + 3] for b in boxes) for i in range(3)]
    centre = [(lo[i] + hi[i]) / 2 for i in range(3)]
    verts, idx = [], []
    for b in boxes:
        shifted = tuple(b[i] - centre[i % 3] for i in range(6))
        v, i = box_faces(shifted)
        idx += [k + len(verts) for k in i]
        verts += v
    pos = b"".join(struct.pack("<3f", *p) for p, _, _ in verts)
    nrm = b"".join(struct.pack("<3f", *n) for _, n, _ in verts)
    uv = b"".join(struct.pack("<2f", *t) for _, _, t in verts)
    ind = b"".join(struct.pack("<H", k) for k in idx)
    ind += b"\0" * (-len(ind) % 4)
    blob = pos + nrm + uv + ind
    offsets = [0, len(pos), len(pos) + len(nrm), len(pos) + len(nrm) + len(uv)]
    count = len(verts)
    pmin = [round(min(p[i] for p, _, _ in verts), 6) for i in range(3)]
    pmax = [round(max(p[i] for p, _, _ in verts), 6) for i in range(3)]
    doc = {
        "asset": {"version": "2.0", "generator": "Night Tape scripts/make-meshes.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0, "name": os.path.splitext(os.path.basename(path))[0]}],
        "meshes": [{"primitives": [{
            "attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2},
            "indices": 3, "mode": 4}]}],
        "buffers": [{"byteLength": len(blob),
                     "uri": "data:application/octet-stream;base64," +
                            base64.b64encode(blob).decode("ascii")}],
        "bufferViews": [
            {"buffer": 0, "byteOffset": offsets[0], "byteLength": len(pos), "target": 34962},
            {"buffer": 0, "byteOffset": offsets[1], "byteLength": len(nrm), "target": 34962},
            {"buffer": 0, "byteOffset": offsets[2], "byteLength": len(uv), "target": 34962},
            {"buffer": 0, "byteOffset": offsets[3], "byteLength": len(idx) * 2, "target": 34963},
        ],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": count, "type": "VEC3",
             "min": pmin, "max": pmax},
            {"bufferView": 1, "componentType": 5126, "count": count, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5126, "count": count, "type": "VEC2"},
            {"bufferView": 3, "componentType": 5123, "count": len(idx), "type": "SCALAR"},
        ],
    }
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")
    size = [round(hi[i] - lo[i], 3) for i in range(3)]
    print(f"{path}: {count} vertices, {len(idx) // 3} triangles, size {size}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "content", "meshes"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    write_gltf(os.path.join(args.out, "doll.gltf"), DOLL)
    write_gltf(os.path.join(args.out, "chair.gltf"), CHAIR)


if __name__ == "__main__":
    main()
