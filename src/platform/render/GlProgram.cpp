/*
 * Builds a GL program from two shader bodies and finds its uniforms. Build puts the version prefix
 * and the defines before each body, has Compile make both stages and links them; a failed link
 * sets `id` back to 0. Uniform then looks names up in that program and remembers them in
 * `locations`. A GL context has to be current throughout, the destructor included.
 */
#include "platform/render/GlProgram.h"

#include <vector>

#include "platform/core/Log.h"

namespace cc::gl {

// Has to stay the very start of the source, since GLSL allows only blanks and comments before
// #version.
std::string ShaderPrefix(bool gles) {
  if (gles)
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2DShadow;\nprecision highp sampler2DArrayShadow;\nprecision highp samplerCube;\n";
  return "#version 330 core\n";
}

Program::~Program() {
  if (id) glDeleteProgram(id);
}

namespace {
GLuint Compile(const std::string& name, GLenum stage, const std::string& source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // One char more than reported, so the buffer is never empty and ends in a zero even when the
    // length is 0.
    std::vector<char> log(static_cast<size_t>(length) + 1);
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    Log::Error("Shader '{}' ({}) did not compile: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
               log.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

bool Program::Build(const std::string& name, const char* vertexBody, const char* fragmentBody, bool gles,
                    const std::string& defines) {
  const std::string prefix = ShaderPrefix(gles) + defines;
  GLuint vs = Compile(name, GL_VERTEX_SHADER, prefix + vertexBody);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, prefix + fragmentBody);
  // Both stages are compiled before this test, so errors in both get logged; the one that
  // succeeded still has to be deleted.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  // GL only marks an attached shader for deletion, so it lives on until the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length) + 1);
    glGetProgramInfoLog(id, length, nullptr, log.data());
    Log::Error("Shader '{}' did not link: {}", name, log.data());
    glDeleteProgram(id);
    id = 0;
    return false;
  }
  return true;
}

GLint Program::Uniform(const char* uniformName) {
  auto it = locations.find(uniformName);
  if (it != locations.end()) return it->second;
  // A result of -1 is cached too, and GL ignores uniform uploads to location -1.
  GLint loc = glGetUniformLocation(id, uniformName);
  locations.emplace(uniformName, loc);
  return loc;
}

}  // namespace cc::gl
