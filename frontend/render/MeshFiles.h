#pragma once
// The geometry of mesh assets, read from their glTF files (.gltf or .glb, tinygltf).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

// Triangles in the engine's object space (left handed: glTF's x is mirrored), vertices as
// x y z nx ny nz u v.
struct FileMesh {
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
};

// Every triangle primitive of the file's default scene (or of all its meshes when it has no
// scene), each placed by its node's transform. Positions are required; normals are made from the
// faces when missing, UVs are 0 when missing. Nothing outside `file`'s folder is read (buffers
// are inside the file or beside it). On any fault returns nothing and says why in `error`.
std::optional<FileMesh> ReadMeshFile(const std::filesystem::path& file, std::string& error);

}  // namespace frontend
