// Frames per second of the GL renderer on the software rasteriser: 200 lit meshes (car-sized
// boxes, pillars, balls) on a ground, the sun casting soft shadows, at 1280×720. Runs on
// SDL's offscreen driver when no display is set. Variants show what shadows and the frame
// size cost. LP_NUM_THREADS sets llvmpipe's thread count.
//
// BM_CareerLevelDrivingAgainst50ShadowedBoxes plays a career level as the scripted driver
// does (the whole game: physics, cars, UI, textured world, sky, effects) and measures, in
// the same run, the bare reference scene of 50 shadowed boxes on a ground. It reports both
// frame rates and `ratio` = level fps ÷ reference fps. CC_BENCH_LEVEL picks the level
// (1..16, default 1). BM_StuntParkDrivingAgainst50ShadowedBoxes does the same in the free-mode
// park, its scripted player collecting gifts through the prop groups and hazards.
//
// BM_SpeedOverlayOver200LitMeshes draws the 200-mesh scene under a screen-sized streak overlay
// like the park's speed overlay (clear in the middle), as the UI draws it (only where it
// shows) against, in the same run, the whole quad blended; `ratio` = fps ÷ whole-quad fps.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "content/GameContent.h"
#include "content/freemode/ParkHud.h"
#include "flow/Scenes.h"
#include "platform/app/App.h"
#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/store/PlayerPrefs.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/core/Image.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace {

using namespace cc;

bool BuildScene(int width, int height) {
  GraphicsSettings settings;
  settings.width = width;
  settings.height = height;
  const char* display = std::getenv("DISPLAY");
  settings.offscreen = !(display && *display);
  settings.vsync = false;
  if (!InstallGraphics(settings)) return false;
  RenderSettings::Reset();

  GameObject* cam = GameObject::Create("Main Camera");
  cam->AddComponent<Camera>()->farClipPlane = 500;
  cam->transform().SetPosition({0, 14, -34});
  cam->transform().LookAt({0, 0, 10});
  GameObject* sunObject = GameObject::Create("Directional light");
  sunObject->AddComponent<Light>()->shadows = LightShadows::Soft;
  sunObject->transform().SetEulerAngles({45, -30, 0});

  auto ground = std::make_shared<Material>(ShaderKind::Lit, Color(0.45f, 0.47f, 0.42f));
  GameObject* g = GameObject::Create("Ground");
  g->AddComponent<MeshFilter>(MeshBuilders::Plane(200, 200, 8, 8));
  g->AddComponent<MeshRenderer>(ground);

  // Each mesh its own copy, as dented cars are; 20 materials shared among them.
  std::vector<std::shared_ptr<Material>> paints;
  for (int i = 0; i < 20; ++i) {
    auto m = std::make_shared<Material>(ShaderKind::Lit, Color(0.2f + 0.04f * i, 0.9f - 0.03f * i, 0.3f + 0.02f * i));
    m->SetFloat("_Metallic", 0.2f);
    paints.push_back(m);
  }
  for (int i = 0; i < 200; ++i) {
    const int row = i / 20, column = i % 20;
    std::shared_ptr<Mesh> mesh;
    Vec3 position(-38.0f + column * 4.0f, 0, -4.0f + row * 5.0f);
    switch (i % 4) {
      case 0:
      case 1: mesh = MeshBuilders::Box({1.9f, 1.4f, 4.3f}, {4, 3, 8}), position.y = 0.7f; break;
      case 2: mesh = MeshBuilders::Cylinder(0.5f, 3, 20), position.y = 1.5f; break;
      default: mesh = MeshBuilders::Sphere(0.9f, 24, 16), position.y = 0.9f; break;
    }
    GameObject* go = GameObject::Create("Mesh");
    go->AddComponent<MeshFilter>(mesh);
    go->AddComponent<MeshRenderer>(paints[i % paints.size()]);
    go->transform().SetPositionAndRotation(position, Euler(0, i * 17.0f, 0));
  }
  return true;
}

// Runs `frames` frames of `engine` untimed (uploads, shader warm-up, getting up to speed).
void Settle(Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);
  glFinish();
}

// Frames per second over `frames` frames, each waited for to the rasteriser's last pixel.
double FpsOver(Engine& engine, int frames) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    engine.Frame(1.0f / 60.0f);
    glFinish();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return seconds > 0 ? frames / seconds : 0;
}

// Frames per second over the benchmark's own timed iterations, one frame each.
double FpsOverIterations(benchmark::State& state, Engine& engine) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    engine.Frame(1.0f / 60.0f);
    glFinish();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return seconds > 0 ? static_cast<double>(state.iterations()) / seconds : 0;
}

void RunFrames(benchmark::State& state, int width, int height, int quality) {
  Log::SetConsole(false);
  Engine engine;
  if (!BuildScene(width, height)) {
    state.SkipWithError("no GL context could be made");
    return;
  }
  SetQualityLevel(quality);
  Settle(engine, 3);  // uploads and shader warm-up
  for (auto _ : state) {
    engine.Frame(1.0f / 60.0f);
    glFinish();  // count the rasteriser's work, not just the queueing of it
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = LastFrameStats().drawCalls;
  state.SetLabel(GraphicsDescription());
}

// The reference: 50 car-sized boxes on a ground under a soft-shadowing sun, plain lit
// materials, nothing else. Frames per second over `frames` frames.
double ReferenceFps(int frames) {
  Engine engine;
  GraphicsSettings settings;
  settings.width = 1280;
  settings.height = 720;
  const char* display = std::getenv("DISPLAY");
  settings.offscreen = !(display && *display);
  settings.vsync = false;
  if (!InstallGraphics(settings)) return 0;
  RenderSettings::Reset();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->AddComponent<Camera>()->farClipPlane = 500;
  cam->transform().SetPosition({0, 12, -30});
  cam->transform().LookAt({0, 0, 10});
  GameObject* sunObject = GameObject::Create("Directional light");
  sunObject->AddComponent<Light>()->shadows = LightShadows::Soft;
  sunObject->transform().SetEulerAngles({45, -30, 0});
  GameObject* g = GameObject::Create("Ground");
  g->AddComponent<MeshFilter>(MeshBuilders::Plane(200, 200, 8, 8));
  g->AddComponent<MeshRenderer>(std::make_shared<Material>(ShaderKind::Lit, Color(0.45f, 0.47f, 0.42f)));
  auto paint = std::make_shared<Material>(ShaderKind::Lit, Color(0.7f, 0.3f, 0.2f));
  for (int i = 0; i < 50; ++i) {
    GameObject* go = GameObject::Create("Box");
    go->AddComponent<MeshFilter>(MeshBuilders::Box({1.9f, 1.4f, 4.3f}));
    go->AddComponent<MeshRenderer>(paint);
    go->transform().SetPositionAndRotation({-20.0f + (i % 10) * 4.5f, 0.7f, (i / 10) * 7.0f}, Euler(0, i * 23.0f, 0));
  }
  Settle(engine, 5);
  return FpsOver(engine, frames);
}

// Plays scene `buildIndex` with the scripted player at `quality` and reports its frame rate
// against the bare reference scene.
void DriveAgainst50ShadowedBoxes(benchmark::State& state, int buildIndex, int quality, const std::string& label) {
  Log::SetConsole(false);
  SetQualityLevel(2);
  const double referenceFps = ReferenceFps(120);
  if (referenceFps <= 0) {
    state.SkipWithError("no GL context could be made");
    return;
  }
  // A fresh save in a folder of its own, as a first launch.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cc-bench-render-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Application::ResetRunState();
  Application::SetPersistentDataPath(dir.string());
  PlayerPrefs::Open(dir.string());
  static bool registered = false;
  if (!registered) content::RegisterGameContent();
  registered = true;
  {
    Engine engine;
    AppOptions app;
    app.autoplay = true;
    app.dataDir = dir.string();
    const char* display = std::getenv("DISPLAY");
    app.offscreen = !(display && *display);
    if (!InstallDesktopBackends(app)) {
      state.SkipWithError("no GL context could be made");
      PlayerPrefs::Close();
      return;
    }
    PinQualityLevel(quality);
    content::BeforeFirstScene(app);
    SceneManager::LoadScene(buildIndex);
    engine.FinishPendingLoad();
    // Past the start and up to speed before the clock runs.
    Settle(engine, 150);
    const double fps = FpsOverIterations(state, engine);
    state.counters["fps"] = fps;
    state.counters["draws"] = LastFrameStats().drawCalls;
    state.counters["reference_fps"] = referenceFps;
    state.counters["ratio"] = fps / referenceFps;
    state.SetLabel(label + ", quality " + std::to_string(quality));
  }
  PinQualityLevel(-1);
  PlayerPrefs::Close();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

void BM_SpeedOverlayOver200LitMeshes1280x720(benchmark::State& state) {
  Log::SetConsole(false);
  Engine engine;
  if (!BuildScene(1280, 720)) {
    state.SkipWithError("no GL context could be made");
    return;
  }
  SetQualityLevel(2);
  ui::Canvas* canvas = ui::CreateCanvas("Canvas", 0);
  ui::Sprite sprite;
  sprite.picture = content::freemode::StreakPicture(Color(1, 1, 1, 0.7f), 31, 0.55f);  // the park's speed overlay
  ui::Image* overlay = ui::CreateImage("Overlay", &canvas->transform(), {1280, 720}, {0, 0}, sprite, Color(1, 1, 1, 0.8f));
  overlay->rectTransform().Stretch();
  overlay->raycastTarget = false;
  // The reference: the same picture as a full-amount gauge, which blends its whole quad.
  overlay->type = ui::Image::Type::Filled;
  overlay->SetFillAmount(1);
  Settle(engine, 3);
  const double referenceFps = FpsOver(engine, 120);
  const auto referencePixels = static_cast<double>(LastFrameStats().uiPixels);
  overlay->type = ui::Image::Type::Simple;
  Settle(engine, 3);
  const double fps = FpsOverIterations(state, engine);
  state.counters["fps"] = fps;
  state.counters["reference_fps"] = referenceFps;
  state.counters["ratio"] = referenceFps > 0 ? fps / referenceFps : 0;
  state.counters["ui_pixels"] = static_cast<double>(LastFrameStats().uiPixels);
  state.counters["reference_ui_pixels"] = referencePixels;
  state.SetLabel(GraphicsDescription());
}

void BM_CareerLevelDrivingAgainst50ShadowedBoxes1280x720(benchmark::State& state, int quality) {
  const char* levelText = std::getenv("CC_BENCH_LEVEL");
  const int level = std::clamp(levelText && *levelText ? std::atoi(levelText) : 1, 1, 16);
  DriveAgainst50ShadowedBoxes(state, flow::CareerLevelScene(level), quality, "level " + std::to_string(level));
}

void BM_StuntParkDrivingAgainst50ShadowedBoxes1280x720(benchmark::State& state, int quality) {
  DriveAgainst50ShadowedBoxes(state, flow::kFreeMode, quality, "stunt park");
}

void BM_Render200LitMeshesSoftShadows1280x720(benchmark::State& state) { RunFrames(state, 1280, 720, 2); }
void BM_Render200LitMeshesNoShadows1280x720(benchmark::State& state) { RunFrames(state, 1280, 720, 0); }
void BM_Render200LitMeshesSoftShadows640x360(benchmark::State& state) { RunFrames(state, 640, 360, 2); }

BENCHMARK_CAPTURE(BM_CareerLevelDrivingAgainst50ShadowedBoxes1280x720, quality2, 2)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK_CAPTURE(BM_CareerLevelDrivingAgainst50ShadowedBoxes1280x720, quality1, 1)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK_CAPTURE(BM_CareerLevelDrivingAgainst50ShadowedBoxes1280x720, quality0, 0)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK_CAPTURE(BM_StuntParkDrivingAgainst50ShadowedBoxes1280x720, quality2, 2)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);
BENCHMARK(BM_SpeedOverlayOver200LitMeshes1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);
BENCHMARK(BM_Render200LitMeshesSoftShadows1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_Render200LitMeshesNoShadows1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_Render200LitMeshesSoftShadows640x360)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
