#pragma once
// One linked GLSL program and its uniform locations. Sources are written once for both OpenGL 3.3 core and
// OpenGL ES 3.0: the version line and the ES precision statements are prepended here, so the same text runs
// on the desktop and on phones.
#include <epoxy/gl.h>

#include <map>
#include <string>

#include "platform/engine/Math.h"

namespace engine {

class GlShaderProgram {
public:
    GlShaderProgram() = default;
    ~GlShaderProgram();
    GlShaderProgram(const GlShaderProgram&) = delete;
    GlShaderProgram& operator=(const GlShaderProgram&) = delete;

    // Compiles and links; on failure logs the compiler's words under `name` and returns false.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource, bool gles);
    void Use() const { glUseProgram(program_); }
    GLuint id() const { return program_; }

    GLint Uniform(const char* name);
    void Set(const char* name, int value) { glUniform1i(Uniform(name), value); }
    void Set(const char* name, float value) { glUniform1f(Uniform(name), value); }
    void Set(const char* name, const Vector2& v) { glUniform2f(Uniform(name), v.x, v.y); }
    void Set(const char* name, const Vector3& v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
    void Set(const char* name, const Vector4& v) { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, const Color& c) { glUniform4f(Uniform(name), c.r, c.g, c.b, c.a); }
    void Set(const char* name, const Matrix4x4& m);
    void Set(const char* name, const glm::mat3& m);

private:
    GLuint program_ = 0;
    std::map<std::string, GLint, std::less<>> uniforms_;
};

}  // namespace engine
