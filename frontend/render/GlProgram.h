#pragma once
// Shader programs of the renderer: compiled from GLSL ES 3.00 sources, their uniforms found by
// name once.
#include <string>
#include <unordered_map>

namespace frontend {

class GlProgram {
  public:
    GlProgram() = default;
    // Throws std::runtime_error with the driver's log when a source does not compile or link.
    GlProgram(const char* vertex, const char* fragment);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& o) noexcept;
    GlProgram& operator=(GlProgram&& o) noexcept;

    unsigned id() const { return id_; }
    void Use() const;
    // -1 for a uniform the program does not use.
    int operator[](const char* name);

  private:
    unsigned id_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace frontend
