#pragma once
// Internal to the GL backend: the shader bodies (no version line; see GlProgram).
namespace cc::gl::shaders {

extern const char* const kMeshVertex;
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kFullscreenVertex;
extern const char* const kSkyFragment;
extern const char* const kBlurFragment;
extern const char* const kSpeedLinesFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace cc::gl::shaders
