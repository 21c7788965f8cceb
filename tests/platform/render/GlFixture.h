#pragma once
// A real window and GL context for render tests: SDL's offscreen driver when no display is
// set (or the X display under Xvfb), small frames so the software rasteriser stays quick on
// two cores. Tests skip themselves where no GL can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Image.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderSettings.h"

namespace cc::test {

inline constexpr int kGlWidth = 320;
inline constexpr int kGlHeight = 180;

struct Rgb {
  int r, g, b;
};

inline Rgb PixelAt(const Image& img, int x, int yFromTop) {
  const uint8_t* p = &img.rgba[(static_cast<size_t>(yFromTop) * img.width + x) * 4];
  return {p[0], p[1], p[2]};
}

/// Where test pictures go for a person to look at: $CC_RENDER_OUT or the temporary folder.
inline std::string OutputPath(const std::string& file) {
  const char* dir = std::getenv("CC_RENDER_OUT");
  std::string base = dir && *dir ? dir : ::testing::TempDir();
  if (!base.empty() && base.back() != '/') base += '/';
  return base + file;
}

inline int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

class GlFixture : public ::testing::Test {
 protected:
  void SetUp() override { Open(false); }
  /// Opens the window; `gles` asks for the phone's GL flavour.
  void Open(bool gles) {
    Log::SetConsole(false);
    glErrors.reset();
    engine = std::make_unique<Engine>();
    RenderSettings::Reset();
    SetQualityLevel(2);
    GraphicsSettings settings;
    // CC_RENDER_WIDTH / CC_RENDER_HEIGHT draw bigger pictures for a person to look at.
    settings.width = EnvInt("CC_RENDER_WIDTH", kGlWidth);
    settings.height = EnvInt("CC_RENDER_HEIGHT", kGlHeight);
    const char* display = std::getenv("DISPLAY");
    settings.offscreen = !(display && *display);
    settings.vsync = false;
    settings.preferGles = gles;
    Log::Capture capture;
    if (!InstallGraphics(settings)) {
      std::string why = capture.Lines().empty() ? "" : capture.Lines().back().text;
      engine.reset();
      GTEST_SKIP() << "no GL here: " << why;
    }
    glErrors = std::make_unique<Log::Capture>();
  }
  void TearDown() override {
    // Every frame checks GL's error flag and logs what it finds: a test that drew with a
    // GL error fails, whatever it checked itself.
    if (glErrors) {
      EXPECT_EQ(glErrors->Count(LogLevel::Error, "OpenGL error"), 0);
    }
    glErrors.reset();
    engine.reset();
    Log::SetConsole(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
  }
  Image Shot(const std::string& saveAs = "") {
    Image img;
    EXPECT_TRUE(ReadLastFrame(img));
    if (!saveAs.empty()) {
      EXPECT_TRUE(WritePng(img, OutputPath(saveAs)));
    }
    return img;
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<Log::Capture> glErrors;
};

}  // namespace cc::test
