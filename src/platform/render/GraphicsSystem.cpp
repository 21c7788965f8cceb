/*
 * Each call to Render draws the cameras and then the UI into an off-screen target named `frame`,
 * copies it to the window and swaps. Start must succeed first, since it opens the GL context
 * everything else relies on and builds the scene and UI renderers. `frame` follows the window's
 * pixel size, and `hasFrame` says whether it holds a finished picture that ReadFrame may return.
 * RenderCameraToImage uses a temporary target of its own but shares the scene renderer and the GPU
 * cache with the normal frame.
 */
#include "platform/render/GraphicsSystem.h"

#include <cstring>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Image.h"
#include "platform/render/Camera.h"
#include "platform/render/Cubemap.h"
#include "platform/render/Texture.h"
#include "platform/render/UiRenderer.h"

namespace cc::gl {

GraphicsSystem::GraphicsSystem() = default;

GraphicsSystem::~GraphicsSystem() {
  // Both need the GL context, which `win` still holds here because members are destroyed only
  // after this body. GpuTarget has no destructor, so `frame` must be freed by hand.
  ui.reset();
  FreeTarget(frame);
}

bool GraphicsSystem::Start(const GraphicsSettings& settings, std::string& error) {
  if (!win.Open(settings, error)) return false;
  const int version = epoxy_gl_version();
  // epoxy reports major × 10 + minor, so 2.1 arrives as 21 and is refused, while GLES 3.0 arrives
  // as 30 and passes.
  if (version < 30) {
    error = fmt::format("could not open the game window; run with --headless (OpenGL {}.{} is too old)",
                        version / 10, version % 10);
    return false;
  }
  description = fmt::format("{} {}, {}", win.IsGles() ? "OpenGL ES" : "OpenGL",
                            reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  if (!scene.Init(win.IsGles())) {
    error = "could not open the game window; run with --headless (the shaders did not build)";
    return false;
  }
  ui = std::make_unique<UiRenderer>();
  if (!ui->Init(win.IsGles())) {
    error = "could not open the game window; run with --headless (the UI renderer did not start)";
    return false;
  }
  ResizeIfNeeded();
  Log::Info("Graphics: {} ({}x{} pixels)", description, frame.width, frame.height);
  return true;
}

void GraphicsSystem::ResizeIfNeeded() {
  int w = 0, h = 0;
  win.DrawableSize(w, h);
  // A window can report a zero-sized surface, and a framebuffer needs at least one pixel a side.
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (Screen::width() != w || Screen::height() != h) Screen::SetSize(w, h);
  if (frame.fbo && frame.width == w && frame.height == h) return;
  if (!MakeTarget(frame, w, h, true)) Log::Error("The frame buffer could not be made at {}x{}", w, h);
  // The new target holds no picture yet, so ReadFrame must refuse until the next Render completes.
  hasFrame = false;
}

void GraphicsSystem::CheckErrors(const char* where) {
  GLenum e = glGetError();
  if (e == GL_NO_ERROR) return;
  // A handful is enough to find the fault without flooding the log every frame.
  if (errorsLogged < 5) {
    ++errorsLogged;
    Log::Error("OpenGL error 0x{:x} after {}", e, where);
  }
  // GL can hold several error flags at once; any left here would be blamed on the next stage
  // checked.
  while (glGetError() != GL_NO_ERROR) {
  }
}

void GraphicsSystem::Render() {
  ++frameIndex;
  // Window changes come before the size check so that this same frame is drawn at the new size.
  win.ApplyPendingChanges();
  ResizeIfNeeded();
  if (!frame.fbo) return;
  cache.Sweep(frameIndex);
  scene.ResetStats();

  glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
  // glClear obeys the scissor box and the write masks, so state left by an earlier pass could keep
  // parts of the old picture.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, frame.width, frame.height);
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  Camera::CollectCameras(cameras);
  for (Camera* camera : cameras) {
    if (camera->targetTexture) {
      const GpuTarget* t = cache.Target(camera->targetTexture);
      if (t) scene.RenderCamera(*camera, t->fbo, t->width, t->height, cache);
    } else {
      scene.RenderCamera(*camera, frame.fbo, frame.width, frame.height, cache);
    }
  }
  CheckErrors("drawing the cameras");
  ui->Draw(frame.fbo, frame.width, frame.height, cache);
  CheckErrors("drawing the UI");

  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame.fbo);
  // The window's own framebuffer need not be number 0, so it is asked for. Source and destination
  // rectangles match, so pixels are copied one to one, and `frame` keeps the picture after the
  // swap leaves the back buffer undefined.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, win.DefaultFramebuffer());
  glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  win.Swap();
  CheckErrors("showing the frame");
  hasFrame = true;
  const FrameStats& s = scene.Stats();
  // Filled by position: the order must match the fields of GraphicsStats, as two swapped counters
  // would still compile.
  stats = {s.drawCalls + ui->DrawCalls(), s.shadowCasters, s.particles, ui->Vertices(), s.shadowPasses,
           s.shadowPassesSkipped, ui->CoveredPixels(), s.triangles, s.shadowTriangles, s.shadowMapsDrawn,
           s.shadowMapsReused, s.handOvers};
}

namespace {
bool ReadPixels(GLuint fbo, int width, int height, Image& out) {
  out.width = width;
  out.height = height;
  // Widened before multiplying: 32768 × 32768 × 4 is 4294967296, too large for an int.
  out.rgba.resize(static_cast<size_t>(width) * height * 4);
  std::vector<uint8_t> rows(out.rgba.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  const size_t row = static_cast<size_t>(width) * 4;
  // GL reads from the bottom row up; pictures list rows from the top.
  for (int y = 0; y < height; ++y) std::memcpy(&out.rgba[row * y], &rows[row * (height - 1 - y)], row);
  // The frame is opaque whatever blending left in its alpha.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return glGetError() == GL_NO_ERROR;
}
}  // namespace

bool GraphicsSystem::ReadFrame(Image& out) {
  if (!hasFrame) {
    Log::Error("No frame has been drawn yet");
    return false;
  }
  return ReadPixels(frame.fbo, frame.width, frame.height, out);
}

void GraphicsSystem::OffscreenLimit(int& limitW, int& limitH) const {
  GLint maxTexture = 0, maxRenderbuffer = 0, maxViewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
  // A target has to fit the texture, renderbuffer and viewport limits together, so the smallest
  // counts: 16384, 16384 and 32768 give 16384.
  limitW = std::min({maxTexture, maxRenderbuffer, maxViewport[0]});
  limitH = std::min({maxTexture, maxRenderbuffer, maxViewport[1]});
}

bool GraphicsSystem::RenderCameraToImage(Camera& camera, int width, int height, Image& out) {
  int limitW = 0, limitH = 0;
  OffscreenLimit(limitW, limitH);
  if (width <= 0 || height <= 0 || width > limitW || height > limitH) {
    Log::Error("Cannot render {}x{} off screen: this GPU allows up to {}x{}", width, height, limitW, limitH);
    return false;
  }
  GpuTarget target;
  if (!MakeTarget(target, width, height, true)) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene.RenderCamera(camera, target.fbo, width, height, cache);
  // The pixels must be read before FreeTarget releases the framebuffer they live in.
  bool ok = ReadPixels(target.fbo, width, height, out);
  FreeTarget(target);
  CheckErrors("rendering off screen");
  return ok;
}

}  // namespace cc::gl
