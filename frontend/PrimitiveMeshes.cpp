/*
 * Builds the vertex and index lists of the built-in shapes from formulas. BuildPrimitive picks a
 * builder by name; each builder appends eight floats per corner through Vertex and triples of
 * 16-bit indices, mostly through QuadIndices. Indices are positions in the vertex list, so the
 * order in which a builder emits its corners is what its index arithmetic relies on. Min and Max
 * read the finished list back to give its bounds.
 */
#include "frontend/PrimitiveMeshes.h"

#include <cmath>

namespace frontend {

using engine::Vec3;

namespace {

void Vertex(MeshData& m, Vec3 p, Vec3 n, float u, float v) {
    m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, u, v});
}
// The next vertex's index. It is narrowed to 16 bits, so a mesh has to stay under 65536 vertices;
// the largest here, the capsule, has 18 * 25 = 450.
uint16_t Count(const MeshData& m) {
    return static_cast<uint16_t>(m.vertices.size() / kFloatsPerVertex);
}
// Splits the quad along its a-c diagonal, so the four corners must be given in order around the
// edge.
void QuadIndices(MeshData& m, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Four corners for each of six faces, 24 in all, because corners that share a place still differ
// in normal and texture coordinates.
MeshData Box() {
    MeshData m;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float s : {1.f, -1.f}) {
            Vec3 n = axes[a] * s;
            // The next two axes in cyclic order span the face: for the y axis (a = 1), u is z and
            // v is x.
            Vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            uint16_t base = Count(m);
            Vertex(m, (n - u - v) * 0.5f, n, 0, 0);
            Vertex(m, (n + u - v) * 0.5f, n, 1, 0);
            Vertex(m, (n + u + v) * 0.5f, n, 1, 1);
            Vertex(m, (n - u + v) * 0.5f, n, 0, 1);
            QuadIndices(m, base, base + 1, base + 2, base + 3);
        }
    return m;
}

// A sphere of radius 0.5 whose two halves are pulled `stretch` apart along y (a capsule).
MeshData Round(float stretch) {
    MeshData m;
    const int rings = 16, segments = 24;
    for (int r = 0; r <= rings; ++r) {
        float phi = engine::Mathf::PI * static_cast<float>(r) / rings;
        float y = std::cos(phi), ring = std::sin(phi);
        // The equator ring (r = 8) counts as the upper half. With stretch 1 the top pole lands at
        // 0.5 + 0.5 = 1 and the bottom one at -1, a capsule 2 high.
        float shift = (r <= rings / 2 ? 1.f : -1.f) * stretch * 0.5f;
        // The last column repeats the first one's place with u = 1 instead of 0, so the texture
        // does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float th = 2 * engine::Mathf::PI * static_cast<float>(s) / segments;
            Vec3 n{ring * std::cos(th), y, ring * std::sin(th)};
            Vertex(m, n * 0.5f + Vec3{0, shift, 0}, n, static_cast<float>(s) / segments,
                   1.f - static_cast<float>(r) / rings);
        }
        // The capsule's straight middle: the equator ring again, on the lower half.
        if (stretch > 0 && r == rings / 2)
            for (int s = 0; s <= segments; ++s) {
                float th = 2 * engine::Mathf::PI * static_cast<float>(s) / segments;
                Vec3 n{std::cos(th), 0, std::sin(th)};
                Vertex(m, n * 0.5f - Vec3{0, stretch * 0.5f, 0}, n,
                       static_cast<float>(s) / segments, 0.5f);
            }
    }
    // The extra equator ring adds one row of quads: 16 for a sphere, 17 for a capsule.
    int rows = rings + (stretch > 0 ? 1 : 0);
    for (int r = 0; r < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            // Rings lie one after the other, 25 vertices each, so ring 1, column 2 is 27. The
            // capsule's extra ring was emitted in its place, which keeps this sum true below it.
            auto at = [&](int rr, int ss) {
                return static_cast<uint16_t>(rr * (segments + 1) + ss);
            };
            QuadIndices(m, at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        }
    return m;
}

MeshData Cylinder() {
    MeshData m;
    const int segments = 24;
    for (int s = 0; s <= segments; ++s) {
        float th = 2 * engine::Mathf::PI * static_cast<float>(s) / segments;
        Vec3 n{std::cos(th), 0, std::sin(th)};
        float u = static_cast<float>(s) / segments;
        Vertex(m, n * 0.5f + Vec3{0, 1, 0}, n, u, 1);
        Vertex(m, n * 0.5f - Vec3{0, 1, 0}, n, u, 0);
    }
    for (int s = 0; s < segments; ++s) {
        // Each column has emitted its top vertex, then its bottom one, so column s starts at 2 *
        // s.
        auto i = static_cast<uint16_t>(s * 2);
        QuadIndices(m, i, static_cast<uint16_t>(i + 2), static_cast<uint16_t>(i + 3),
                    static_cast<uint16_t>(i + 1));
    }
    // The caps get vertices of their own since their normals point along y, not outwards as on the
    // side.
    for (float y : {1.f, -1.f}) {
        uint16_t centre = Count(m);
        Vertex(m, {0, y, 0}, {0, y, 0}, 0.5f, 0.5f);
        for (int s = 0; s <= segments; ++s) {
            float th = 2 * engine::Mathf::PI * static_cast<float>(s) / segments;
            float cx = std::cos(th), cz = std::sin(th);
            Vertex(m, {0.5f * cx, y, 0.5f * cz}, {0, y, 0}, 0.5f + 0.5f * cx, 0.5f + 0.5f * cz);
        }
        for (int s = 0; s < segments; ++s)
            m.indices.insert(m.indices.end(), {centre, static_cast<uint16_t>(centre + 1 + s),
                                               static_cast<uint16_t>(centre + 2 + s)});
    }
    return m;
}

}  // namespace

Vec3 MeshData::Min() const {
    // An empty mesh keeps these starting values, so Min then exceeds Max on each axis.
    Vec3 lo{1e30f, 1e30f, 1e30f};
    for (size_t i = 0; i + 2 < vertices.size(); i += kFloatsPerVertex)
        for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], vertices[i + a]);
    return lo;
}
Vec3 MeshData::Max() const {
    Vec3 hi{-1e30f, -1e30f, -1e30f};
    for (size_t i = 0; i + 2 < vertices.size(); i += kFloatsPerVertex)
        for (int a = 0; a < 3; ++a) hi[a] = std::max(hi[a], vertices[i + a]);
    return hi;
}

MeshData BuildPrimitive(std::string_view name) {
    if (name == "Sphere") return Round(0);
    if (name == "Capsule") return Round(1);
    if (name == "Cylinder") return Cylinder();
    if (name == "Plane" || name == "Quad") {
        MeshData m;
        if (name == "Plane") {
            // 10 x 10 metres on the ground, facing up.
            for (Vec3 p : {Vec3{-5, 0, -5}, Vec3{-5, 0, 5}, Vec3{5, 0, 5}, Vec3{5, 0, -5}})
                Vertex(m, p, {0, 1, 0}, p.x / 10 + 0.5f, p.z / 10 + 0.5f);
        } else {
            // 1 x 1 upright, facing a camera that looks along +z.
            for (Vec3 p :
                 {Vec3{-.5f, -.5f, 0}, Vec3{.5f, -.5f, 0}, Vec3{.5f, .5f, 0}, Vec3{-.5f, .5f, 0}})
                Vertex(m, p, {0, 0, -1}, p.x + 0.5f, p.y + 0.5f);
        }
        QuadIndices(m, 0, 1, 2, 3);
        return m;
    }
    return Box();
}

}  // namespace frontend
