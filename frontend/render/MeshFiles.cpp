/*
 * Reads a glTF file into one list of triangles in the engine's space. ReadMeshFile loads the model
 * through file callbacks bound to the file's folder, walks the scene's nodes while multiplying
 * their matrices, and hands each primitive to AddPrimitive. That reads the attributes and indices
 * through bounds-checked helpers, then transforms, mirrors and appends them to the shared mesh. A
 * fault anywhere sets `error` and ends the whole read, so a caller never gets part of a mesh.
 */
#include "frontend/render/MeshFiles.h"

#include <tiny_gltf.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace frontend {

namespace {

namespace fs = std::filesystem;
using Matrix = std::array<double, 16>;  // column major

// The folder a file may read its buffers from, for the file callbacks below.
struct Sandbox {
    fs::path folder;
};

// Compares the paths as text, after folding `.` and `..`. With the folder `meshes`,
// `meshes/a/../b.bin` becomes `b.bin` relative to it and passes, while `meshes/../x` becomes
// `../x` and is refused. An empty result means no relative path could be formed, and is refused as
// well.
bool Inside(const fs::path& folder, const std::string& path) {
    fs::path p = fs::path(path).lexically_normal();
    fs::path rel = p.lexically_relative(folder.lexically_normal());
    return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}

bool FileExists(const std::string& path, void* user) {
    // With an error code passed in, a failing file query answers false instead of throwing through
    // the loader.
    std::error_code ec;
    return Inside(static_cast<Sandbox*>(user)->folder, path) && fs::is_regular_file(path, ec);
}

std::string KeepPath(const std::string& path, void*) {
    return path;  // no shell expansion of names written in a file
}

bool ReadWhole(std::vector<unsigned char>* out, std::string* err, const std::string& path,
               void* user) {
    if (!Inside(static_cast<Sandbox*>(user)->folder, path)) {
        // Appended rather than assigned, because the loader gathers its own messages in the same
        // string.
        if (err) *err += "\"" + path + "\" is outside the meshes folder\n";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (err) *err += "cannot read \"" + path + "\"\n";
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Fills the write slot of the loader's callbacks; reading a mesh has no need to write.
bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not allowed\n";
    return false;
}

// Pictures inside a mesh file are not used (materials come from assets.json): skip decoding.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    // False would make the loader fail the whole file over a picture.
    return true;
}

Matrix Identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// The product applies `b` first and then `a`. Element (row, column) lies at column * 4 + row, so a
// translation sits at 12, 13 and 14.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = s;
        }
    return r;
}

// A full matrix in the node wins over the separate parts. Otherwise a missing part stays the
// identity, and the parts combine so that a point is scaled first, then rotated, then moved.
Matrix NodeMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        Matrix m;
        std::copy(n.matrix.begin(), n.matrix.end(), m.begin());
        return m;
    }
    Matrix t = Identity(), r = Identity(), s = Identity();
    if (n.translation.size() == 3) {
        t[12] = n.translation[0];
        t[13] = n.translation[1];
        t[14] = n.translation[2];
    }
    if (n.rotation.size() == 4) {
        double x = n.rotation[0], y = n.rotation[1], z = n.rotation[2], w = n.rotation[3];
        // The rotation matrix of a unit quaternion x, y, z, w, written column by column. A quarter
        // turn about z has z = w = 0.7071, which makes the first column 0, 1, 0: the x axis turns
        // onto y.
        r = {1 - 2 * (y * y + z * z),
             2 * (x * y + z * w),
             2 * (x * z - y * w),
             0,
             2 * (x * y - z * w),
             1 - 2 * (x * x + z * z),
             2 * (y * z + x * w),
             0,
             2 * (x * z + y * w),
             2 * (y * z - x * w),
             1 - 2 * (x * x + y * y),
             0,
             0,
             0,
             0,
             1};
    }
    if (n.scale.size() == 3) {
        s[0] = n.scale[0];
        s[5] = n.scale[1];
        s[10] = n.scale[2];
    }
    return Multiply(t, Multiply(r, s));
}

// Reads `count` elements of `want` floats each from an accessor, checking that every byte read
// lies inside its buffer. Float and normalized unsigned integer components are accepted.
bool ReadFloats(const tinygltf::Model& model, int index, int want, std::vector<float>& out,
                std::string& error) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
        error = "an attribute names no accessor";
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[index];
    // A sparse accessor keeps replacement values elsewhere; reading only its base data would give
    // wrong vertices, so it is refused.
    if (a.sparse.isSparse) {
        error = "sparse accessors are not read";
        return false;
    }
    if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)) != want) {
        error = "accessor " + std::to_string(index) + " has the wrong number of components";
        return false;
    }
    const int comp = a.componentType;
    // Plain integers are refused, because only the normalized flag says that they stand for
    // fractions from 0 to 1.
    if (comp != TINYGLTF_COMPONENT_TYPE_FLOAT &&
        !(a.normalized && (comp == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                           comp == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT))) {
        error = "accessor " + std::to_string(index) + " is not of floats";
        return false;
    }
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size())) {
        error = "accessor " + std::to_string(index) + " has no buffer view";
        return false;
    }
    const tinygltf::BufferView& view = model.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
        error = "a buffer view names no buffer";
        return false;
    }
    const std::vector<unsigned char>& data = model.buffers[view.buffer].data;
    const size_t size = static_cast<size_t>(tinygltf::GetComponentSizeInBytes(comp));
    // For a view that sets no stride this is the packed element size; a result of 0 or less marks
    // a layout that cannot be read.
    const int strideOf = a.ByteStride(view);
    const size_t elem = size * want;
    // A stride shorter than an element would make neighbouring elements overlap.
    if (strideOf <= 0 || static_cast<size_t>(strideOf) < elem) {
        error = "accessor " + std::to_string(index) + " has a bad stride";
        return false;
    }
    const size_t stride = static_cast<size_t>(strideOf);
    const size_t start = view.byteOffset + a.byteOffset;
    const size_t viewEnd = view.byteOffset + view.byteLength;
    // The last element needs only its own bytes, not a whole stride: 3 elements of 12 bytes at
    // stride 16 take 2 * 16 + 12 = 44 bytes, not 48. The division comes first so that this product
    // cannot wrap around. An empty accessor reads nothing and skips the check.
    if (a.count > 0 && (a.count > (SIZE_MAX - elem) / stride ||
                        start + stride * (a.count - 1) + elem > viewEnd || viewEnd > data.size())) {
        error = "accessor " + std::to_string(index) + " reaches past its buffer";
        return false;
    }
    out.resize(a.count * want);
    for (size_t i = 0; i < a.count; ++i)
        for (int k = 0; k < want; ++k) {
            const unsigned char* p = data.data() + start + i * stride + k * size;
            float v = 0;
            if (comp == TINYGLTF_COMPONENT_TYPE_FLOAT) {
                // Copied bytewise, since the offsets in a file need not suit a float's alignment.
                std::memcpy(&v, p, 4);
                // One NaN or infinity would spread through the matrix products and the summed
                // normals.
                if (!std::isfinite(v)) {
                    error = "accessor " + std::to_string(index) + " holds a number that is not";
                    return false;
                }
            } else if (comp == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
                // The full range maps onto 0 to 1: 255 gives 1 and 51 gives 0.2. The 16-bit case
                // below does the same with 65535.
                v = *p / 255.f;
            } else {
                uint16_t u;
                std::memcpy(&u, p, 2);
                v = u / 65535.f;
            }
            out[i * want + k] = v;
        }
    return true;
}

// Widens 8, 16 or 32-bit indices to 32 bits, reading them as packed with no stride. `index` must
// not be negative; AddPrimitive calls this only when the primitive has indices. The values are not
// compared with the vertex count here, which is left to the caller.
bool ReadIndices(const tinygltf::Model& model, int index, std::vector<uint32_t>& out,
                 std::string& error) {
    if (index >= static_cast<int>(model.accessors.size())) {
        error = "the indices name no accessor";
        return false;
    }
    const tinygltf::Accessor& a = model.accessors[index];
    const int comp = a.componentType;
    if (a.sparse.isSparse || a.type != TINYGLTF_TYPE_SCALAR ||
        (comp != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
         comp != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
         comp != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
        error = "the indices are not unsigned integers";
        return false;
    }
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size())) {
        error = "the indices have no buffer view";
        return false;
    }
    const tinygltf::BufferView& view = model.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
        error = "a buffer view names no buffer";
        return false;
    }
    const std::vector<unsigned char>& data = model.buffers[view.buffer].data;
    const size_t size = static_cast<size_t>(tinygltf::GetComponentSizeInBytes(comp));
    const size_t start = view.byteOffset + a.byteOffset;
    const size_t viewEnd = view.byteOffset + view.byteLength;
    // The first test bounds the count so that start + count * size in the second cannot wrap.
    if (a.count > (SIZE_MAX - start) / size || start + a.count * size > viewEnd ||
        viewEnd > data.size()) {
        error = "the indices reach past their buffer";
        return false;
    }
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + i * size;
        if (size == 1) {
            out[i] = *p;
        } else if (size == 2) {
            uint16_t u;
            std::memcpy(&u, p, 2);
            out[i] = u;
        } else {
            std::memcpy(&out[i], p, 4);
        }
    }
    return true;
}

// Makes all its checks before it touches `mesh`, so a refused primitive adds nothing. Vertices are
// appended already transformed, which means that a mesh used by two nodes is stored twice, once in
// each place.
bool AddPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, const Matrix& m,
                  FileMesh& mesh, std::string& error) {
    // A mode of -1 is taken as unset, and glTF's default is triangles.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
        error = "only triangles are drawn (a primitive has mode " + std::to_string(prim.mode) + ")";
        return false;
    }
    // Gives -1 for an absent attribute, so the optional ones can be told from the required
    // positions.
    auto attr = [&](const char* name) {
        auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
    };
    std::vector<float> pos, nrm, uv;
    if (attr("POSITION") < 0) {
        error = "a primitive has no positions";
        return false;
    }
    if (!ReadFloats(model, attr("POSITION"), 3, pos, error)) return false;
    const size_t n = pos.size() / 3;
    if (attr("NORMAL") >= 0 && !ReadFloats(model, attr("NORMAL"), 3, nrm, error)) return false;
    if (attr("TEXCOORD_0") >= 0 && !ReadFloats(model, attr("TEXCOORD_0"), 2, uv, error))
        return false;
    // An empty list means the attribute is absent and gets a substitute below. One that is present
    // must cover each vertex, or the loop over the vertices would read past its end.
    if ((!nrm.empty() && nrm.size() != n * 3) || (!uv.empty() && uv.size() != n * 2)) {
        error = "a primitive's attributes differ in count";
        return false;
    }
    std::vector<uint32_t> idx;
    if (prim.indices >= 0) {
        if (!ReadIndices(model, prim.indices, idx, error)) return false;
    } else {
        // Without indices the vertices are taken in order, three to a triangle.
        for (uint32_t i = 0; i < n; ++i) idx.push_back(i);
    }
    if (idx.size() % 3 != 0) {
        error = "a primitive's index count is not a multiple of 3";
        return false;
    }
    // Has to come before the normals are built, as that loop looks up positions by these indices.
    for (uint32_t i : idx)
        if (i >= n) {
            error = "an index is past the primitive's " + std::to_string(n) + " vertices";
            return false;
        }
    // A vertex is 8 floats, so 24 floats already stored make the base 3, and this primitive's
    // index 0 becomes 3 in the mesh.
    const size_t base = mesh.vertices.size() / 8;
    // Shifted indices are stored in 32 bits and must still fit.
    if (base + n > UINT32_MAX) {
        error = "too many vertices";
        return false;
    }
    // Normals made from the faces when the file has none.
    if (nrm.empty()) {
        nrm.assign(n * 3, 0.f);
        for (size_t t = 0; t < idx.size(); t += 3) {
            const float* a = &pos[idx[t] * 3];
            const float* b = &pos[idx[t + 1] * 3];
            const float* c = &pos[idx[t + 2] * 3];
            float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            // The cross product of two edges, left at its full length, so larger faces weigh more
            // where a vertex is shared; a face without area adds nothing. Edges 1, 0, 0 and 0, 1,
            // 0 give 0, 0, 1. The sums are brought to length 1 in the vertex loop.
            float f[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                          u[0] * v[1] - u[1] * v[0]};
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j) nrm[idx[t + k] * 3 + j] += f[j];
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const double x = pos[i * 3], y = pos[i * 3 + 1], z = pos[i * 3 + 2];
        double p[3], q[3];
        for (int r = 0; r < 3; ++r) {
            // The position takes the translation in m[12] to m[14]; the normal leaves it out,
            // because a direction does not move.
            p[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
            q[r] = m[r] * nrm[i * 3] + m[4 + r] * nrm[i * 3 + 1] + m[8 + r] * nrm[i * 3 + 2];
        }
        double len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
        // A normal of no length, as from a vertex that no face uses, becomes straight up instead
        // of dividing by zero.
        if (len < 1e-12) len = 1, q[1] = 1;
        // glTF is right handed, the engine left handed: mirror x.
        mesh.vertices.insert(mesh.vertices.end(),
                             {static_cast<float>(-p[0]), static_cast<float>(p[1]),
                              static_cast<float>(p[2]), static_cast<float>(-q[0] / len),
                              static_cast<float>(q[1] / len), static_cast<float>(q[2] / len),
                              uv.empty() ? 0.f : uv[i * 2], uv.empty() ? 0.f : uv[i * 2 + 1]});
    }
    // The mirror turns the faces over: keep their winding.
    for (size_t t = 0; t < idx.size(); t += 3)
        mesh.indices.insert(mesh.indices.end(), {static_cast<uint32_t>(base + idx[t]),
                                                 static_cast<uint32_t>(base + idx[t + 2]),
                                                 static_cast<uint32_t>(base + idx[t + 1])});
    return true;
}

}  // namespace

// Loads the file, then adds its triangles either through the node tree or, without a usable scene,
// straight from the mesh list. The loader's warnings are not passed on.
std::optional<FileMesh> ReadMeshFile(const fs::path& file, std::string& error) {
    // The callbacks keep a pointer to this, so it has to live as long as the loader uses them.
    Sandbox box{file.parent_path()};
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&FileExists, &KeepPath, &ReadWhole, &RefuseWrite, &box});
    loader.SetImageLoader(&SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    std::error_code ec;
    // Asked up front so that a missing file gets a short message of its own rather than the
    // loader's.
    if (!fs::is_regular_file(file, ec)) {
        error = "no such file";
        return std::nullopt;
    }
    // Only the extension decides: `.glb` is read as the binary container, any other name as JSON
    // text.
    const bool binary = file.extension() == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, file.string())
                           : loader.LoadASCIIFromFile(&model, &err, &warn, file.string());
    if (!ok) {
        while (!err.empty() && err.back() == '\n') err.pop_back();
        error = err.empty() ? "not a glTF file" : err;
        return std::nullopt;
    }
    FileMesh mesh;
    // A negative default means the file names none, and its first scene is used.
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    // A std::function, because the lambda has to call itself by name for the children.
    std::function<bool(int, const Matrix&, int)> visit = [&](int node, const Matrix& parent,
                                                             int depth) {
        // A node listed among its own descendants would recurse forever; the depth limit ends
        // that. Roots start at depth 0, so 65 levels of nesting still pass.
        if (node < 0 || node >= static_cast<int>(model.nodes.size()) || depth > 64) {
            error = "a node is missing or the node tree loops";
            return false;
        }
        const tinygltf::Node& n = model.nodes[node];
        // The parent's matrix stands on the left, so a point goes through the node's own transform
        // first and then through those of its ancestors.
        const Matrix m = Multiply(parent, NodeMatrix(n));
        if (n.mesh >= static_cast<int>(model.meshes.size())) {
            error = "a node names no mesh";
            return false;
        }
        // A negative mesh index marks a node that only groups or places its children.
        if (n.mesh >= 0)
            for (const tinygltf::Primitive& prim : model.meshes[n.mesh].primitives)
                if (!AddPrimitive(model, prim, m, mesh, error)) return false;
        for (int child : n.children)
            if (!visit(child, m, depth + 1)) return false;
        return true;
    };
    if (sceneIndex < static_cast<int>(model.scenes.size())) {
        for (int node : model.scenes[sceneIndex].nodes)
            if (!visit(node, Identity(), 0)) return std::nullopt;
    } else {
        // Also reached when the default scene's index is past the list. No nodes are visited here,
        // so the meshes keep their own coordinates.
        for (const tinygltf::Mesh& m : model.meshes)
            for (const tinygltf::Primitive& prim : m.primitives)
                if (!AddPrimitive(model, prim, Identity(), mesh, error)) return std::nullopt;
    }
    // A scene can load without fault and still hold nothing to draw, which counts as a failure.
    if (mesh.indices.empty()) {
        error = "the file has no triangles";
        return std::nullopt;
    }
    return mesh;
}

}  // namespace frontend
