#pragma once
// Internal to the GL backend: a linked shader program. Shader bodies are written once in
// the common subset of GLSL 3.30 and GLSL ES 3.00; the version line (and precision lines
// for ES) are prepended here, so a phone build runs the same sources.
#include "platform/render/GlDriver.h"

#include <string>
#include <unordered_map>

namespace cc::gl {

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  /// Compiles and links; logs the compiler's message and returns false on failure.
  /// `defines` ("#define X 1\n" lines) go after the version line of both stages.
  bool Build(const std::string& name, const char* vertexBody, const char* fragmentBody, bool gles,
             const std::string& defines = "");
  void Use() const { glUseProgram(id); }
  GLuint Id() const { return id; }
  /// Location of a uniform (cached; -1 when the compiler removed it).
  GLint Uniform(const char* uniformName);

 private:
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;
};

/// The version and precision lines for the context in use.
std::string ShaderPrefix(bool gles);

}  // namespace cc::gl
