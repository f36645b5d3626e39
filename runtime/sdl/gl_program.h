#pragma once
// Shader programs: the sources are written once in the common subset of GLSL 3.30 core and
// GLSL ES 3.00; the header line and precision statements are chosen for the context at hand.
#include <epoxy/gl.h>

#include <string>

namespace engine::gl {

// Whether the current context is OpenGL ES (a phone build, or Mesa asked for ES).
bool IsEs();

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Compiles and links; on failure returns false with the driver's log in `error`. `defines`
    // ("#define NAME 1\n" lines) go before both bodies, for variants of one program.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error,
               const std::string& defines = "");
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void Use() const { glUseProgram(id_); }

private:
    GLuint id_ = 0;
};

}  // namespace engine::gl
