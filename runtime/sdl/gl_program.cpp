/*
 * Builds a shader program from two bodies that carry no version line of their own. Program::Build
 * puts a header for the current context and the caller's defines before each body, compiles both,
 * then links them. A failure at any stage frees what was made and returns the driver's log with
 * the program's name and the stage. A GL context must be current, also when a Program is
 * destroyed.
 */
#include "runtime/sdl/gl_program.h"

#include <algorithm>
#include <vector>

namespace engine::gl {

bool IsEs() { return !epoxy_is_desktop_gl(); }

namespace {

// Goes before the defines, because #version must come first in the source. GLSL ES sets no default
// precision for floats in fragment shaders or for shadow samplers, so both are declared.
std::string Header(bool fragment) {
    if (IsEs())
        return fragment ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                        : "#version 300 es\nprecision highp float;\n";
    return "#version 330 core\n";
}

GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so an empty log still reads as an empty string.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(s, length, nullptr, log.data());
        error = log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

bool Program::Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error,
                    const std::string& defines) {
    std::string why;
    GLuint vs = Compile(GL_VERTEX_SHADER, Header(false) + defines + vertexBody, why);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + why;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, Header(true) + defines + fragmentBody, why);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + why;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Only marks the shaders: GL keeps them while they are attached to the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        error = std::string(name) + " link: " + log.data();
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

}  // namespace engine::gl
