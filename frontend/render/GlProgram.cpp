/*
 * Builds a shader program from two sources, owns its GL name and remembers its uniform locations.
 * The constructor compiles both stages and links them, and any failure throws with the driver's
 * log after freeing what was made. Moving hands over the name and the locations together, since a
 * location means something only in its own program.
 */
#include "frontend/render/GlProgram.h"

#include <GLES3/gl3.h>

#include <stdexcept>
#include <utility>

namespace frontend {

namespace {

GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("a shader does not compile: ") + log);
    }
    return s;
}

}  // namespace

GlProgram::GlProgram(const char* vs, const char* fs) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs);
    GLuint f = 0;
    try {
        f = Compile(GL_FRAGMENT_SHADER, fs);
    } catch (...) {
        // Freed by hand: the destructor does not run for a constructor that throws.
        glDeleteShader(v);
        throw;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // The linked program no longer needs the shaders; GL drops them once nothing has them
    // attached.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("a shader program does not link: ") + log);
    }
    id_ = p;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

GlProgram::GlProgram(GlProgram&& o) noexcept
    : id_(std::exchange(o.id_, 0)), locations_(std::move(o.locations_)) {}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    if (this != &o) {
        if (id_) glDeleteProgram(id_);
        // Leaves 0 behind, so the other object's destructor deletes nothing.
        id_ = std::exchange(o.id_, 0);
        locations_ = std::move(o.locations_);
    }
    return *this;
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

int GlProgram::operator[](const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(id_, name);
    // A result of -1 is kept too, so an unused name is asked of the driver only once.
    locations_.emplace(name, loc);
    return loc;
}

}  // namespace frontend
