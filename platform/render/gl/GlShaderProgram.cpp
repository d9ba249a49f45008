/*
 * Turns a vertex and a fragment source into one linked program and hands out its uniform
 * locations. Build compiles both stages, links them and swaps the result in only on success. After
 * that, Use must come before any Set, because Set writes to whichever program is current, not
 * necessarily to this one.
 */
#include "platform/render/gl/GlShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/engine/Log.h"

namespace engine {

namespace {

constexpr const char* kDesktopHeader = "#version 330 core\n";
// GLSL ES gives fragment shaders no default precision for float or sampler2DShadow, so these
// statements must precede the shared source.
constexpr const char* kEsHeader =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";

GLuint Compile(const std::string& name, GLenum type, const char* source, bool gles) {
    GLuint shader = glCreateShader(type);
    const char* parts[] = {gles ? kEsHeader : kDesktopHeader, source};
    // The header goes first because the version line must open the shader. Log line numbers count
    // over the joined text, so the header shifts them by one line on desktop and five on ES.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so an absent log still reads as an empty string.
        std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        Log::Error("GlShaderProgram: " + name + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader does not compile: " + text.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlShaderProgram::~GlShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlShaderProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource, bool gles) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource, gles);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource, gles);
    // Both stages are compiled before this test, so one call logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; they go away together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program, length, nullptr, text.data());
        Log::Error("GlShaderProgram: " + name + " does not link: " + text.data());
        glDeleteProgram(program);
        return false;
    }
    // A failed rebuild returns before this point and leaves the old program usable. The cached
    // locations belong to the old program, so they are dropped with it.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    uniforms_.clear();
    return true;
}

// Asks the driver once per name. A name the linker dropped yields -1, which is cached too and
// which glUniform calls silently ignore.
GLint GlShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint location = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, location);
    return location;
}

void GlShaderProgram::Set(const char* name, const Matrix4x4& m) {
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

void GlShaderProgram::Set(const char* name, const glm::mat3& m) {
    glUniformMatrix3fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace engine
