#include "content/replay/ReplayContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

#include "content/cars/VehicleContent.h"
#include "content/hud/HudWidgets.h"
#include "flow/CanvasManager_.h"
#include "flow/Keys.h"
#include "flow/RunTapes.h"
#include "flow/Scenes.h"
#include "flow/Tags.h"
#include "platform/app/App.h"
#include "platform/core/Application.h"
#include "platform/core/DrawnPoses.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiFactory.h"
#include "controls/SmoothFollow.h"
#include "platform/vehicle/OrbitCamera.h"
#include "replay/TapePlayer.h"
#include "replay/TapeRecorder.h"
#include "replay/TapeStore.h"

namespace content::replay {

using namespace cc;
using ::replay::RunTape;
using ::replay::TapePlayer;
using ::replay::TapeReadResult;

namespace {

bool Recordable(int scene) {
  return flow::IsCareerLevel(scene) || scene == flow::kFreeMode || scene == flow::kPoliceChase;
}

int ActiveSceneIndex() {
  Scene* scene = SceneManager::GetActiveScene();
  return scene ? scene->buildIndex() : -1;
}

// --- The store while a replay plays ---------------------------------------------------
// A replayed level pays its coins and unlocks again; none of that may reach the player's
// saved game. The store is copied into memory (the file closed), and the copy is put back
// whenever the replay starts over; leaving the replay opens the file again.
struct StoredValue {
  std::string key;
  PlayerPrefs::ValueType type = PlayerPrefs::ValueType::None;
  int i = 0;
  float f = 0;
  std::string s;
};

std::vector<StoredValue> TakeStore() {
  std::vector<StoredValue> values;
  for (const std::string& key : PlayerPrefs::Keys()) {
    StoredValue v;
    v.key = key;
    v.type = PlayerPrefs::TypeOf(key);
    if (v.type == PlayerPrefs::ValueType::Int) v.i = PlayerPrefs::GetInt(key);
    if (v.type == PlayerPrefs::ValueType::Float) v.f = PlayerPrefs::GetFloat(key);
    if (v.type == PlayerPrefs::ValueType::String) v.s = PlayerPrefs::GetString(key);
    values.push_back(std::move(v));
  }
  return values;
}

// The saved-game values a level's world is built from: the gift slots collected for good
// (both kinds share the prefix). A run's tape keeps them as they were when it started.
bool IsWorldKey(const std::string& key) { return key.starts_with(flow::keys::IsGiftCollected.prefix); }

std::vector<::replay::TapeWorldValue> WorldValues() {
  std::vector<::replay::TapeWorldValue> values;
  for (const std::string& key : PlayerPrefs::Keys())
    if (IsWorldKey(key) && PlayerPrefs::TypeOf(key) == PlayerPrefs::ValueType::Int)
      values.push_back({key, PlayerPrefs::GetInt(key)});
  return values;
}

void PutStore(const std::vector<StoredValue>& values, const RunTape& tape) {
  PlayerPrefs::DeleteAll();
  // Older tapes do not say what the world was built from: the saved game's values stand.
  const bool ownWorld = tape.format >= 2;
  for (const StoredValue& v : values) {
    if (ownWorld && IsWorldKey(v.key)) continue;
    if (v.type == PlayerPrefs::ValueType::Int) PlayerPrefs::SetInt(v.key, v.i);
    if (v.type == PlayerPrefs::ValueType::Float) PlayerPrefs::SetFloat(v.key, v.f);
    if (v.type == PlayerPrefs::ValueType::String) PlayerPrefs::SetString(v.key, v.s);
  }
  // The run as it was set up when it was recorded: the gifts already collected then are
  // gone in the replay too, and the ones it collected stand again.
  for (const ::replay::TapeWorldValue& v : tape.worldValues) PlayerPrefs::SetInt(v.key, v.value);
  flow::keys::Mode.Set(tape.mode);
  flow::keys::IsStuntMode.Set(tape.stuntMode);
  flow::keys::CarSelected.Set(tape.carNumber);
}

// --- The replay being played ------------------------------------------------------------
struct Session {
  std::shared_ptr<const RunTape> tape;
  bool commandLine = false;  // --replay: quit at the end, exit 1 on a divergence
  std::vector<StoredValue> store;
  std::string dataDir;
  bool resultSeen = false;
  int divergedAt = 0;
};
Session gSession;

// Hears the replayed run's end (there is no recorder while a tape plays).
class ReplayListener final : public flow::RunTapeService {
 public:
  void Pressed(flow::RunPress) override {}
  void RunEnded(flow::RunOutcome, double, int) override {
    gSession.resultSeen = true;
    if (gSession.commandLine) Application::Quit(0);
  }
};
ReplayListener gListener;

void BeginSession(std::shared_ptr<const RunTape> tape, bool commandLine) {
  gSession = {};
  gSession.tape = std::move(tape);
  gSession.commandLine = commandLine;
  gSession.dataDir = Application::persistentDataPath();
  gSession.store = TakeStore();
  PlayerPrefs::Close();
  PutStore(gSession.store, *gSession.tape);
  flow::ReplayingFlag() = true;
  flow::Access<flow::RunTapeService>::Set(&gListener);
}

void EndSession() {
  flow::Access<flow::RunTapeService>::Clear(&gListener);
  flow::ReplayingFlag() = false;
  PlayerPrefs::Close();
  if (!gSession.dataDir.empty()) (void)PlayerPrefs::Open(gSession.dataDir);
  gSession = {};
}

std::string VersionWarning(const RunTape& tape) {
  if (tape.gameVersion == CC_GAME_VERSION) return {};
  return "replay: this tape was recorded with version " + tape.gameVersion + " and this game is version " +
         CC_GAME_VERSION + ": it may not play back the same";
}

// --- The ghost ------------------------------------------------------------------------
// Follows the poses of the level's best run by game time since the car was created: drawn
// translucent, with no collider and no body, so nothing can touch it.
class GhostCar : public Component {
 public:
  std::shared_ptr<const RunTape> tape;
  void Update() override {
    if (!tape || tape->poses.empty()) return;
    elapsed += Time::deltaTime();
    const float at = elapsed / (0.02f * ::replay::kStepsPerPose);
    const size_t i = static_cast<size_t>(at);
    if (i + 1 >= tape->poses.size()) {
      // The best run is over: the ghost leaves the track rather than standing in the way.
      gameObject().SetActive(false);
      return;
    }
    const float t = at - static_cast<float>(i);
    const auto& a = tape->poses[i];
    const auto& b = tape->poses[i + 1];
    transform().SetPositionAndRotation(a.position + (b.position - a.position) * t, Slerp(a.rotation, b.rotation, t));
  }

 private:
  float elapsed = 0;
};

void BuildGhost(const GameObject& car, std::shared_ptr<const RunTape> tape) {
  GameObject* ghost = GameObject::Create(kGhostCar);
  const Transform& root = car.transform();
  ghost->transform().SetPositionAndRotation(tape->poses.front().position, tape->poses.front().rotation);
  auto look = std::make_shared<Material>(ShaderKind::Transparent, Color{0.55f, 0.85f, 1.0f, 0.38f});
  look->name = "GhostCar";
  const Quat toLocal = Inverse(root.rotation());
  for (MeshRenderer* drawn : car.GetComponentsInChildren<MeshRenderer>()) {
    MeshFilter* filter = drawn->gameObject().GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) continue;
    const Transform& part = drawn->transform();
    GameObject* copy = GameObject::Create(drawn->gameObject().name, &ghost->transform());
    copy->transform().SetLocalPosition(root.InverseTransformPoint(part.position()));
    copy->transform().SetLocalRotation(toLocal * part.rotation());
    copy->transform().SetLocalScale(part.lossyScale() / root.lossyScale());
    copy->AddComponent<MeshFilter>(filter->sharedMesh());
    auto* renderer = copy->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(look);
    renderer->castShadows = false;
  }
  Log::Info("replay: the best run ({:.2f} s) drives along as a ghost of {} parts", tape->seconds,
            ghost->transform().childCount());
  ghost->AddComponent<GhostCar>()->tape = std::move(tape);
}

void FitCar(CarParts& parts) {
  const int scene = ActiveSceneIndex();
  if (!Recordable(scene) || !parts.root) return;
  if (gSession.tape) {
    if (gSession.tape->scene != scene) return;
    auto* player = parts.root->AddComponent<TapePlayer>();
    player->tape = gSession.tape;
    player->onDiverged = [](int second) {
      gSession.divergedAt = second;
      Log::Info("replay: diverged at second {}: the car's state differs from the recording", second);
      if (gSession.commandLine) Application::Quit(1);
    };
    player->onTapeEnd = [] {
      if (!gSession.commandLine || gSession.resultSeen) return;
      Log::Info("replay: the tape ended after {:.2f} s of driving", gSession.tape->DrivenSeconds());
      Application::Quit(0);
    };
    return;
  }
  auto* recorder = parts.root->AddComponent<::replay::TapeRecorder>();
  recorder->dataDir = Application::persistentDataPath();
  recorder->SetWorldValues(WorldValues());

  if (flow::IsCareerLevel(scene) && flow::keys::GhostCar.Get() == 1) {
    auto best = std::make_shared<RunTape>();
    TapeReadResult result;
    const std::string path = ::replay::BestTapePath(Application::persistentDataPath(), scene);
    if (::replay::LoadTape(path, *best, result, scene)) {
      if (!best->poses.empty()) BuildGhost(*parts.root, best);
    } else if (result.error != ::replay::TapeError::NotATape) {
      Log::Info("replay: no ghost: the best tape {} is refused: {}", path, result.detail);
    }
  }
}

// --- The replay screen's cameras -------------------------------------------------------
enum class CameraMode { Follow, Orbit, Trackside };
const char* CameraName(CameraMode mode) {
  return mode == CameraMode::Follow ? "FOLLOW" : mode == CameraMode::Orbit ? "ORBIT" : "TRACKSIDE";
}

// Drives the main camera while the replay screen asks for the orbit or the trackside
// cameras (the level's own follow camera rests meanwhile). Trackside cameras stand beside
// the recorded path every `spacing` metres; the one nearest the car films it, so the view
// cuts as the car passes from one to the next.
class ReplayCamera : public Component {
 public:
  CameraMode mode = CameraMode::Follow;
  float orbitDistance = 10, orbitHeight = 3.5f, orbitYaw = 0;
  float spacing = 45;
  std::vector<Vec3> trackside;
  int tracksideIndex = -1;
  /// Cuts made between trackside cameras.
  int cuts = 0;

  void PlaceTrackside(const RunTape& tape) {
    trackside.clear();
    float along = spacing;  // the first camera stands a little way down the course
    for (size_t i = 1; i < tape.poses.size(); ++i) {
      const Vec3 a = tape.poses[i - 1].position, b = tape.poses[i].position;
      along += Magnitude(b - a);
      if (along < spacing) continue;
      along = 0;
      Vec3 heading = b - a;
      heading.y = 0;
      if (SqrMagnitude(heading) < 1e-6f) heading = kVecForward;
      const Vec3 side = Normalized(Cross(kVecUp, heading));
      // Alternate sides, so a straight is not filmed from one side only.
      trackside.push_back(b + side * ((trackside.size() % 2 ? -1.f : 1.f) * 9.f) + kVecUp * 3.5f);
    }
  }

  void SetMode(CameraMode next) {
    mode = next;
    const bool own = mode != CameraMode::Follow;
    if (auto* follow = gameObject().GetComponent<SmoothFollow>()) follow->SetEnabled(!own);
    if (auto* orbit = gameObject().GetComponent<OrbitCamera>()) orbit->SetEnabled(false);
    if (own && !following) {
      DrawnPoses::Get().AddFollower(*this, [this] { Film(); });
      following = true;
    } else if (!own && following) {
      if (DrawnPoses* drawn = DrawnPoses::Find()) drawn->RemoveFollower(*this);
      following = false;
    }
    tracksideIndex = -1;
  }

  void OnDestroy() override {
    if (following)
      if (DrawnPoses* drawn = DrawnPoses::Find()) drawn->RemoveFollower(*this);
  }

 private:
  void Film() {
    GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
    if (!car) return;
    const Vec3 at = DrawnPoses::DrawnPosition(car->transform()) + kVecUp * 0.8f;
    Vec3 from;
    if (mode == CameraMode::Orbit) {
      // Dragging with the mouse (or a finger) turns the view; left alone it circles slowly.
      if (Input::GetMouseButton(0)) orbitYaw += Input::GetAxis("Mouse X") * 4.f;
      else orbitYaw += 18.f * Time::unscaledDeltaTime();
      from = at + Euler(0, orbitYaw, 0) * kVecBack * orbitDistance + kVecUp * orbitHeight;
    } else {
      if (trackside.empty()) return;
      int nearest = 0;
      float best = 1e30f;
      for (size_t i = 0; i < trackside.size(); ++i) {
        const float d = SqrMagnitude(trackside[i] - at);
        if (d < best) best = d, nearest = static_cast<int>(i);
      }
      if (nearest != tracksideIndex) {
        if (tracksideIndex >= 0) ++cuts;
        tracksideIndex = nearest;
      }
      from = trackside[static_cast<size_t>(tracksideIndex)];
    }
    transform().SetPositionAndRotation(from, LookRotation(at - from, kVecUp));
  }
  bool following = false;
};

class ReplayDirector;
extern Ref<ReplayDirector> gDirector;

// --- The replay screen -----------------------------------------------------------------
// Persistent: offers the replay on the end popups of a level, and while a tape is being
// watched holds the speed, the seeking and the overlay with the controls.
class ReplayDirector : public Component {
 public:
  void Update() override {
    if (!gSession.tape) {
      OfferReplay();
      return;
    }
    AcceptPausingPopups();
    if (!gSession.commandLine) Watch();
  }

  void Start(std::shared_ptr<const RunTape> tape) {
    BeginSession(std::move(tape), false);
    speed = 1;
    setScale = 1;
    paused = false;
    seekStep = -1;
    stoppedAtDivergence = false;
    camera = CameraMode::Follow;
    Time::SetTimeScale(1);
    SceneManager::LoadScene(gSession.tape->scene);
  }

 private:
  // The chase's objective and wave popups hold the game at time scale 0 until they are
  // tapped; no physics step runs while one is up, so the replay taps them as they appear.
  static void AcceptPausingPopups() {
    const struct {
      const char* popup;
      const char* button;
    } pausing[] = {{flow::names::kChaseObjectivePanel, flow::names::kChaseObjectiveButton},
                   {flow::names::kChaseWavePopup, flow::names::kChaseWaveButton}};
    for (const auto& p : pausing) {
      GameObject* shown = GameObject::Find(p.popup);
      if (!shown || !shown->activeInHierarchy()) continue;
      if (auto* events = ui::EventSystem::Current()) (void)events->TapObject(p.button);
    }
  }

  // The end popups of a recorded level carry a button that watches the run just driven. It
  // is added while the level starts (the popups are built, hidden), not when they open.
  void OfferReplay() {
    const int scene = ActiveSceneIndex();
    if (!Recordable(scene)) return;
    CanvasManager_* hudManager = CanvasManager_::instance.Get();
    if (!hudManager) return;
    GameObject* complete = hudManager->completePopup.Get();
    if (!complete || offeredOn.Get() == complete) return;
    offeredOn = complete;
    for (GameObject* popup : {complete, hudManager->losePopup.Get()})
      if (popup)
        hud::LabelButton(kReplayButton, &popup->transform(), "WATCH REPLAY", hud::kPurple, {340, 76}, {0, -300},
                         [] { WatchRunJustDriven(); }, hud::Icon::Play);
  }

  static void WatchRunJustDriven() {
    GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
    auto* recorder = car ? car->GetComponent<::replay::TapeRecorder>() : nullptr;
    if (!recorder || recorder->tape().steps.empty()) {
      Log::Info("replay: there is no run to watch");
      return;
    }
    StartReplayDirector();
    if (ReplayDirector* director = gDirector.Get())
      director->Start(std::make_shared<RunTape>(recorder->tape()));
  }

  Ref<GameObject> offeredOn;

  void Watch() {
    const RunTape& tape = *gSession.tape;
    if (ActiveSceneIndex() != tape.scene) return;  // still loading
    if (gSession.divergedAt > 0 && !stoppedAtDivergence) {
      // The rest of the run is not the recorded one: it stops here, with the second on screen.
      stoppedAtDivergence = true;
      paused = true;
    }
    if (!GameObject::Find(kReplayCanvas)) BuildOverlay();
    if (CanvasManager_* hudManager = CanvasManager_::instance.Get()) {
      // A replay is watched: the driving controls and the end popups stay away.
      for (GameObject* shown : {hudManager->HUD_.Get(), hudManager->completePopup.Get(), hudManager->losePopup.Get()})
        if (shown && shown->activeSelf()) shown->SetActive(false);
    }
    GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
    TapePlayer* player = car ? car->GetComponent<TapePlayer>() : nullptr;
    ReplayCamera* view = CameraRig();
    if (view && view->mode != camera) view->SetMode(camera);

    const float total = tape.DrivenSeconds();
    const float now = player ? static_cast<float>(player->step()) * 0.02f : 0.0f;
    std::string line;
    if (seekStep >= 0) {
      const float target = static_cast<float>(seekStep) * 0.02f;
      if (player && player->step() >= static_cast<uint32_t>(seekStep)) {
        seekStep = -1;
      } else {
        Time::SetTimeScale(kSeekSpeed);
        setScale = kSeekSpeed;
        const int percent = target > 0 ? static_cast<int>(100.f * now / target) : 100;
        line = "SEEKING " + std::to_string(std::min(percent, 100)) + "%";
      }
    }
    if (seekStep < 0) {
      const bool atEnd = player && player->ended();
      // At its own speed the run keeps the time scale it sets itself (a chase's slow-motion
      // shot and its popups): the frames then fall on the same physics steps as when it was
      // driven. Only the screen's own pause, slow motion and seeking set it.
      const float wanted = paused || atEnd ? 0.0f : speed;
      if (wanted != 1 || setScale != 1) Time::SetTimeScale(wanted);
      setScale = wanted;
      char text[160];
      std::snprintf(text, sizeof text, "REPLAY  %.1f / %.1f s   %s   %s%s", std::min(now, total), total,
                    paused ? "PAUSED" : speed == 1 ? "1x" : speed == 0.5f ? "0.5x SLOW MOTION" : "0.25x SLOW MOTION",
                    CameraName(camera), atEnd ? "   END" : "");
      line = text;
    }
    if (gSession.divergedAt > 0) line += "   (differs from the recording from second " + std::to_string(gSession.divergedAt) + ")";
    if (GameObject* status = GameObject::Find(kReplayStatus))
      if (auto* text = status->GetComponent<ui::Text>()) text->text = line;
    if (GameObject* button = GameObject::Find(kReplayPlayPause))
      if (auto* text = button->GetComponentInChildren<ui::Text>()) text->text = paused ? "PLAY" : "PAUSE";
  }

  ReplayCamera* CameraRig() {
    Camera* main = Camera::main();
    if (!main) return nullptr;
    auto* rig = main->gameObject().GetComponent<ReplayCamera>();
    if (!rig) {
      rig = main->gameObject().AddComponent<ReplayCamera>();
      rig->PlaceTrackside(*gSession.tape);
    }
    return rig;
  }

  // Seeks to `second`: forward by playing fast from here, back by starting the level again
  // from its beginning (the tape's first snapshot) and playing fast to the second.
  void SeekTo(float second) {
    GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
    TapePlayer* player = car ? car->GetComponent<TapePlayer>() : nullptr;
    const float total = gSession.tape->DrivenSeconds();
    const int target = static_cast<int>(std::clamp(std::round(second), 0.0f, std::floor(total))) * 50;
    if (player && static_cast<uint32_t>(target) >= player->step()) {
      seekStep = target;
      return;
    }
    seekStep = target;
    PutStore(gSession.store, *gSession.tape);
    gSession.divergedAt = 0;
    stoppedAtDivergence = false;
    gSession.resultSeen = false;
    Time::SetTimeScale(1);
    SceneManager::LoadScene(gSession.tape->scene);
  }

  float NowSeconds() const {
    GameObject* car = GameObject::FindWithTag(flow::tags::kCar);
    TapePlayer* player = car ? car->GetComponent<TapePlayer>() : nullptr;
    return player ? static_cast<float>(player->step()) * 0.02f : 0.0f;
  }

  void BuildOverlay() {
    ui::Canvas* canvas = ui::CreateCanvas(kReplayCanvas, 20);
    canvas->gameObject().AddComponent<hud::CanvasFit>();
    Transform* root = &canvas->transform();
    ui::Text* status = hud::Label(kReplayStatus, root, "REPLAY", {1200, 50}, {0, 320}, 30);
    status->raycastTarget = false;
    cc::Ref<ReplayDirector> self = this;
    auto on = [self](auto call) {
      return [self, call] {
        if (ReplayDirector* d = self.Get()) call(*d);
      };
    };
    const float y = -310;
    hud::LabelButton(kReplayPlayPause, root, "PAUSE", hud::kGreen, {180, 60}, {-540, y},
                     on([](ReplayDirector& d) { d.paused = !d.paused; }));
    hud::LabelButton(kReplaySlowQuarter, root, "0.25x", hud::kBlue, {100, 60}, {-385, y},
                     on([](ReplayDirector& d) { d.speed = 0.25f, d.paused = false; }));
    hud::LabelButton(kReplaySlowHalf, root, "0.5x", hud::kBlue, {100, 60}, {-275, y},
                     on([](ReplayDirector& d) { d.speed = 0.5f, d.paused = false; }));
    hud::LabelButton(kReplayNormalSpeed, root, "1x", hud::kBlue, {100, 60}, {-165, y},
                     on([](ReplayDirector& d) { d.speed = 1, d.paused = false; }));
    hud::LabelButton(kReplayBack, root, "-5 s", hud::kSlate, {100, 60}, {-40, y},
                     on([](ReplayDirector& d) { d.SeekTo(d.NowSeconds() - 5); }));
    hud::LabelButton(kReplayForward, root, "+5 s", hud::kSlate, {100, 60}, {70, y},
                     on([](ReplayDirector& d) { d.SeekTo(d.NowSeconds() + 5); }));
    hud::LabelButton(kReplayFollowCamera, root, "FOLLOW", hud::kOrange, {130, 60}, {215, y},
                     on([](ReplayDirector& d) { d.camera = CameraMode::Follow; }));
    hud::LabelButton(kReplayOrbitCamera, root, "ORBIT", hud::kOrange, {120, 60}, {350, y},
                     on([](ReplayDirector& d) { d.camera = CameraMode::Orbit; }));
    hud::LabelButton(kReplayTracksideCamera, root, "TRACKSIDE", hud::kOrange, {180, 60}, {520, y},
                     on([](ReplayDirector& d) { d.camera = CameraMode::Trackside; }));
    hud::LabelButton(kReplayExit, root, "EXIT", hud::kRed, {130, 60}, {570, 320}, on([](ReplayDirector& d) { d.Exit(); }));
  }

  void Exit() {
    const bool career = gSession.tape && flow::IsCareerLevel(gSession.tape->scene);
    EndSession();
    Time::SetTimeScale(1);
    SceneManager::LoadScene(career ? flow::kLevelSelection : flow::kMainMenu);
  }

  static constexpr float kSeekSpeed = 8;
  bool stoppedAtDivergence = false;
  float speed = 1;
  /// The time scale the screen last set (1: it leaves the run's own alone).
  float setScale = 1;
  bool paused = false;
  int seekStep = -1;
  CameraMode camera = CameraMode::Follow;
};

Ref<ReplayDirector> gDirector;

}  // namespace

void RegisterReplayContent() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  AddCarBuildHook(FitCar);
}

GameOption ReplayOption() { return {"replay", "FILE", "play a run's tape back (windowed or with --headless)"}; }

int PrepareReplayRun(AppOptions& options) {
  const std::string* path = options.GameOption("replay");
  if (!path) return -1;
  auto tape = std::make_shared<RunTape>();
  TapeReadResult result;
  if (!::replay::LoadTape(*path, *tape, result)) {
    std::cerr << "crashcourse: replay refused: " << *path << ": " << result.detail << "\n";
    return 1;
  }
  if (!Recordable(tape->scene)) {
    std::cerr << "crashcourse: replay refused: " << *path << ": it names scene " << tape->scene
              << ", which is no level of this game\n";
    return 1;
  }
  if (const std::string warning = VersionWarning(*tape); !warning.empty()) {
    std::fflush(stdout);
    std::printf("%s\n", warning.c_str());
    std::fflush(stdout);
  }
  options.scene = std::to_string(tape->scene);
  options.autoplay = false;  // the tape drives, nobody else
  // Headless, the replay runs to its end and quits; in a window it opens the replay screen.
  BeginSession(std::move(tape), options.headless);
  return -1;
}

void AddGhostSetting(Transform* panel) {
  if (!panel) return;
  auto caption = [] { return std::string("GHOST CAR: ") + (flow::keys::GhostCar.Get() == 1 ? "ON" : "OFF"); };
  ui::Button* button = hud::LabelButton(kGhostSetting, panel, caption(), hud::kSlate, {300, 34}, {0, -132}, [] {});
  Ref<ui::Button> ref = button;
  button->onClick.AddListener([ref, caption] {
    flow::keys::GhostCar.Set(flow::keys::GhostCar.Get() == 1 ? 0 : 1);
    if (ui::Button* b = ref.Get())
      if (auto* text = b->gameObject().GetComponentInChildren<ui::Text>()) text->text = caption();
  });
}

void StartReplayDirector() {
  if (gDirector) return;
  GameObject* holder = GameObject::Create("ReplayDirector");
  gDirector = holder->AddComponent<ReplayDirector>();
  DontDestroyOnLoad(holder);
}

bool WatchTape(const std::string& path) {
  auto tape = std::make_shared<RunTape>();
  TapeReadResult result;
  if (!::replay::LoadTape(path, *tape, result)) {
    Log::Error("replay: cannot watch {}: {}", path, result.detail);
    return false;
  }
  if (!Recordable(tape->scene)) {
    Log::Error("replay: cannot watch {}: it names no level of this game", path);
    return false;
  }
  if (const std::string warning = VersionWarning(*tape); !warning.empty()) Log::Info("{}", warning);
  StartReplayDirector();
  ReplayDirector* director = gDirector.Get();
  if (!director) return false;
  director->Start(std::move(tape));
  return true;
}

}  // namespace content::replay
