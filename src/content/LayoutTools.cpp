/*
 * Runs the level layout builders from the command line, without a window. An operation checks its
 * arguments, starts a ToolWorld, turns a JSON draft into game objects, adds the builder component
 * that does the work, runs it and writes the result back as JSON or as a layout asset. The
 * ToolWorld must exist before the first object is created and outlive the last use of one. The
 * operations share their result codes: 0 for done, 1 for a failure explained on the error stream,
 * 2 for wrong arguments.
 */
#include "content/LayoutTools.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/Tools.h"
#include "content/career/LevelData.h"
#include "flow/CreateLevelNew.h"
#include "flow/CreateLevel_.h"
#include "flow/LevelManager.h"
#include "flow/ObjectsPosRayCast.h"
#include "flow/ParkingData.h"
#include "platform/app/App.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PlayerPrefs.h"

namespace content {

using namespace cc;
using nlohmann::json;

namespace {

// A headless engine for one operation, on a throw-away data folder; with a scene number the
// scene is loaded first (its ground and roofs are what rays hit).
class ToolWorld {
 public:
  // The random number in the folder name keeps two tools running at once out of each other's data.
  // The data path and the headless switch are set, and the preferences opened, before the engine
  // is made. A negative scene means an empty world, and then the game's content isn't registered
  // either.
  explicit ToolWorld(int scene) {
    std::random_device seed;
    folder = (std::filesystem::temp_directory_path() / ("crashcourse-tools-" + std::to_string(seed()))).string();
    std::filesystem::create_directories(folder);
    Application::SetPersistentDataPath(folder);
    Application::SetHeadless(true);
    PlayerPrefs::Open(folder);
    EngineSettings settings;
    settings.loadBudgetSeconds = 0;
    engine = std::make_unique<Engine>(settings);
    InstallHeadlessBackends();
    if (scene >= 0) {
      RegisterGameContent();
      SceneManager::LoadScene(scene);
      // The load is still pending after LoadScene, so it is finished here; one frame of 1/60 s
      // then runs before the operation looks at the scene.
      engine->FinishPendingLoad();
      engine->Frame(1.0f / 60.0f);
    }
  }
  // The engine goes first, while the preferences and the folder are still there; left to the
  // member's own destructor it would go after both. Removing the folder takes an error code
  // because a destructor must not throw, so a folder that can't be removed is simply left.
  ~ToolWorld() {
    engine.reset();
    PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // A world is the sole owner of its engine and folder. Deleting the copies also rules out moving,
  // as no implicit move is declared beside them.
  ToolWorld(const ToolWorld&) = delete;
  ToolWorld& operator=(const ToolWorld&) = delete;

 private:
  std::string folder;
  std::unique_ptr<Engine> engine;
};

// Gives nothing, with the reason on `err`, both for a file that can't be opened and for one that
// doesn't parse.
std::optional<json> ReadJson(const std::string& path, std::ostream& err) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err << "cannot open " << path << "\n";
    return std::nullopt;
  }
  // With exceptions switched off by the last argument, bad JSON comes back as a discarded value
  // instead of a throw.
  json doc = json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    err << path << " is not valid JSON\n";
    return std::nullopt;
  }
  return doc;
}

bool WriteJson(const std::string& path, const json& doc, std::ostream& err) {
  // Written beside the target and moved over it, so a failed write leaves the old file.
  const std::string temporary = path + ".tmp";
  {
    // The block ends the stream's life before the rename below, so the file is closed by the time
    // it is moved. Truncating clears what an earlier run may have left under the temporary name.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << "\n";
    if (!out) {
      err << "cannot write " << path << "\n";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    err << "cannot write " << path << ": " << ec.message() << "\n";
    return false;
  }
  return true;
}

// Accepts exactly three numbers: [1, 2] or [1, 2, "3"] throws. LoadDraft catches the throw and
// reports it with the draft's path.
Vec3 ToVec(const json& j) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    throw std::runtime_error("expected [x, y, z], found " + j.dump());
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// The fallback stands in for an absent key only; a key that is there with a bad value still
// throws.
Vec3 ReadVec(const json& node, const char* key, const Vec3& fallback) {
  return node.contains(key) ? ToVec(node.at(key)) : fallback;
}

// Builds a draft node and its children under `parent`, local poses as written.
GameObject* BuildNode(const json& node, Transform* parent) {
  // A node that isn't a JSON object, or a name that isn't a string, makes the JSON library throw
  // here, which LoadDraft reports like any other bad draft.
  GameObject* go = GameObject::Create(node.value("name", std::string("Object")), parent);
  go->transform().SetLocalPosition(ReadVec(node, "pos", {0, 0, 0}));
  go->transform().SetLocalEulerAngles(ReadVec(node, "rot", {0, 0, 0}));
  go->transform().SetLocalScale(ReadVec(node, "scale", {1, 1, 1}));
  // The mesh field is the full width, height and depth of a box. A node without it becomes an
  // empty group, and "solid" is then not looked at.
  if (node.contains("mesh")) {
    const Vec3 size = ToVec(node.at("mesh"));
    go->AddComponent<MeshFilter>(MeshBuilders::Box(size));
    go->AddComponent<MeshRenderer>();
    if (node.value("solid", false)) go->AddComponent<BoxCollider>()->SetSize(size);
  }
  // Children hang under the object just made, so their poses are relative to it. A missing list
  // counts as empty.
  for (const json& child : node.value("children", json::array())) BuildNode(child, &go->transform());
  return go;
}

// Rounds to three decimals: 1.23456 becomes 1234.56, then 1235, then 1.235.
float Tidy(float v) { return std::round(v * 1000.0f) / 1000.0f; }
json VecJson(const Vec3& v) { return json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)}); }

// The reverse of BuildNode: fields that hold BuildNode's fallback values are left out, so reading
// the node again gives the same pose to within the rounding.
json WriteNode(const Transform& t) {
  json node = {{"name", t.gameObject().name}, {"pos", VecJson(t.localPosition())}};
  const Vec3 rot = t.localEulerAngles();
  // The limit is on the squared length, so a rotation or a scale change shorter than 0.001 is
  // dropped: 0.0005 squares to 0.00000025 and goes, 0.002 squares to 0.000004 and stays.
  if (SqrMagnitude(rot) > 1e-6f) node["rot"] = VecJson(rot);
  if (SqrMagnitude(t.localScale() - Vec3(1)) > 1e-6f) node["scale"] = VecJson(t.localScale());
  // The collider is asked first because it marks the node as solid and holds the box size
  // BuildNode gave it. An object with only a mesh is written as the size of that mesh's bounds, so
  // a shape other than a box comes back as a box.
  if (auto* box = t.gameObject().GetComponent<BoxCollider>()) {
    node["mesh"] = VecJson(box->size());
    node["solid"] = true;
  } else if (auto* filter = t.gameObject().GetComponent<MeshFilter>(); filter && filter->sharedMesh()) {
    node["mesh"] = VecJson(filter->sharedMesh()->bounds.size());
  }
  if (t.childCount() > 0) {
    json children = json::array();
    for (Transform* child : t.Children()) children.push_back(WriteNode(*child));
    node["children"] = children;
  }
  return node;
}

// Loads a draft; null (with the reason on `err`) when it cannot be read.
GameObject* LoadDraft(const std::string& path, std::ostream& err) {
  std::optional<json> doc = ReadJson(path, err);
  if (!doc) return nullptr;
  try {
    // When a node throws halfway, the objects built so far stay in the engine. Callers return at
    // once on null, and the objects go with their ToolWorld.
    return BuildNode(*doc, nullptr);
  } catch (const std::exception& e) {
    err << path << ": " << e.what() << "\n";
    return nullptr;
  }
}

// "." stands for the root whatever its name. The root is compared before the search below it, so a
// descendant that shares the root's name can't be picked.
Transform* FindInDraft(GameObject& root, const std::string& name) {
  if (name == "." || name == root.name) return &root.transform();
  return root.transform().FindDeep(name);
}

// Pulls "--scene N" out of the arguments; -1 when absent, -2 when malformed.
int TakeScene(std::vector<std::string>& args) {
  // The option may stand anywhere among the arguments. Only the first one is taken out; a second
  // stays behind and makes the caller's argument count wrong.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--scene") continue;
    if (i + 1 >= args.size()) return -2;
    int scene = -2;
    try {
      size_t used = 0;
      scene = std::stoi(args[i + 1], &used);
      // The number must use up the whole word: "3x" reads as 3 with one character used of two, so
      // it is malformed. A negative number must become -2 too, as "-1" would otherwise pass for an
      // absent option.
      if (used != args[i + 1].size() || scene < 0) scene = -2;
    } catch (const std::exception&) {
      scene = -2;
    }
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    return scene;
  }
  return -1;
}

// Takes out the first match only, so a flag given twice leaves one behind for the caller's
// argument count to refuse.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag) {
  for (size_t i = 0; i < args.size(); ++i)
    if (args[i] == flag) {
      args.erase(args.begin() + static_cast<long>(i));
      return true;
    }
  return false;
}

// The level file's rings with new positions: a ring kept by index keeps its speed and its
// lining-up points; rings beyond the markers go, new ones are plain positions.
json WithRingPositions(json level, const std::vector<Vec3>& course) {
  json rings = json::array();
  const json old = level.value("rings", json::array());
  for (size_t i = 0; i < course.size(); ++i) {
    // With five old rings and three positions, the first three keep their extra fields and the
    // last two go; with two old rings, the third is new. An old ring written as a plain position
    // has no extra fields to keep and is replaced like a new one.
    if (i < old.size() && old[i].is_object()) {
      json ring = old[i];
      ring["at"] = VecJson(course[i]);
      rings.push_back(ring);
    } else {
      rings.push_back(VecJson(course[i]));
    }
  }
  level["rings"] = rings;
  return level;
}

int SetCheckPoints(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) return 2;
  const std::string& markersPath = args[0];
  const std::string& levelPath = args[1];
  std::optional<json> levelDoc = ReadJson(levelPath, err);
  if (!levelDoc) return 1;
  std::string error;
  // The level is checked before the engine is started, so a failure after this point is not due to
  // the old file.
  if (!career::ParseLevel(levelDoc->dump(), error)) {
    err << levelPath << ": " << error << "\n";
    return 1;
  }
  ToolWorld world(-1);
  GameObject* markers = LoadDraft(markersPath, err);
  if (!markers) return 1;
  if (markers->transform().childCount() == 0) {
    err << markersPath << ": no markers under " << markers->name << "\n";
    return 1;
  }
  // The manager serves only to carry the ring positions from the builder to the level file; no
  // level is played.
  auto* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  auto* builder = markers->AddComponent<CreateLevel_>();
  builder->levelmanager_ = level;
  builder->SetCheckPoints();
  const json updated = WithRingPositions(*levelDoc, level->ringPosition);
  // The new course is checked in memory before anything is written, so a course that breaks the
  // level rules leaves the file untouched.
  if (!career::ParseLevel(updated.dump(), error)) {
    err << levelPath << ": the new course is not a valid level: " << error << "\n";
    return 1;
  }
  if (!WriteJson(levelPath, updated, err)) return 1;
  out << level->ringPosition.size() << " rings written to " << levelPath << "\n";
  return 0;
}

int CreateOldPoints(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) return 2;
  std::string error;
  std::optional<career::LevelData> data = career::LoadLevelFile(args[0], error);
  if (!data) {
    err << args[0] << ": " << error << "\n";
    return 1;
  }
  ToolWorld world(-1);
  auto* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  // The positions must be in the manager before the builder runs, since it reads the course from
  // there and hangs the markers under its own object.
  level->ringPosition = data->RingPositions();
  GameObject* markers = GameObject::Create("Course");
  auto* builder = markers->AddComponent<CreateLevel_>();
  builder->levelmanager_ = level;
  builder->CreateOldPoints();
  if (!WriteJson(args[1], WriteNode(markers->transform()), err)) return 1;
  out << markers->transform().childCount() << " markers written to " << args[1] << "\n";
  return 0;
}

int FindItems(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // At least one prefix is needed; everything after the two paths is taken as a prefix.
  if (args.size() < 3) return 2;
  ToolWorld world(-1);
  GameObject* root = LoadDraft(args[0], err);
  if (!root) return 1;
  auto* builder = root->AddComponent<CreateLevelNew>();
  builder->parentObj = root;
  builder->itemName.assign(args.begin() + 2, args.end());
  builder->FindItems();
  // The groups and what is left of the draft, side by side under one new root.
  json doc = {{"name", root->name + " groups"}, {"children", json::array()}};
  // A group is looked up as an object without a parent whose name is exactly the prefix. The
  // draft's root can match that too, so it is told apart by the builder on it; it is written once,
  // after the groups.
  for (const std::string& prefix : builder->itemName)
    for (GameObject* go : AllGameObjects())
      if (go->name == prefix && !go->transform().parent() && go->GetComponent<CreateLevelNew>() != builder) {
        doc["children"].push_back(WriteNode(go->transform()));
        out << prefix << ": " << go->transform().childCount() << " items\n";
        break;
      }
  doc["children"].push_back(WriteNode(root->transform()));
  return WriteJson(args[1], doc, err) ? 0 : 1;
}

// The draft at `path`, into `root`, and its object `name`; null, with the reason on `err`,
// when either cannot be found.
Transform* LoadDraftObject(const std::string& path, const std::string& name, GameObject*& root, std::ostream& err) {
  // `root` is set even when the named object isn't found. Callers edit the found object but write
  // the whole tree from `root`, so the rest of the draft is kept.
  root = LoadDraft(path, err);
  if (!root) return nullptr;
  Transform* found = FindInDraft(*root, name);
  if (!found) err << path << ": no object " << name << "\n";
  return found;
}

int RenameItems(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 5) return 2;
  ToolWorld world(-1);
  GameObject* root = nullptr;
  Transform* group = LoadDraftObject(args[0], args[2], root, err);
  if (!group) return 1;
  auto* builder = group->gameObject().AddComponent<CreateLevelNew>();
  // The group is both the home of the builder and the parent it works under, so the renaming is
  // confined to the object named on the command line.
  builder->parentObj = &group->gameObject();
  builder->item = args[3];
  builder->newName = args[4];
  builder->Renametems();
  out << "renamed " << args[3] << "* to " << args[4] << " under " << args[2] << "\n";
  return WriteJson(args[1], WriteNode(root->transform()), err) ? 0 : 1;
}

int RecordLayout(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  // The flag comes out before the count is checked, so it may stand before, between or after the
  // three names.
  const bool append = TakeFlag(args, "--append");
  if (args.size() != 3) return 2;
  ToolWorld world(-1);
  GameObject* root = nullptr;
  Transform* group = LoadDraftObject(args[0], args[1], root, err);
  if (!group) return 1;
  // Recording again replaces the layout unless asked to add to it: a second run must not
  // place every prop twice.
  auto layout = append ? std::make_shared<ParkingData>(*Resources::LoadData<ParkingData>(args[2]))
                       : std::make_shared<ParkingData>();
  auto* builder = group->gameObject().AddComponent<CreateLevelNew>();
  builder->item_list = layout;
  builder->parentObj = &group->gameObject();
  builder->SetChildsTransform();
  // The layout is named as an asset, not as a file; the message shows the path it resolves to. The
  // draft itself is only read.
  if (!Resources::SaveData(args[2], *layout)) {
    err << "cannot write the layout " << args[2] << "\n";
    return 1;
  }
  out << layout->itemList.size() << " props recorded into " << Resources::DataPath(args[2]) << "\n";
  return 0;
}

int DropToGround(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  // The option has to be taken out before the count: DRAFT OUT OBJECT --scene 3 is five words, of
  // which three remain.
  const int scene = TakeScene(args);
  if (scene == -2 || args.size() != 3) return 2;
  // The scene is loaded before the draft is built, so its ground is in place when the draft's
  // objects join it.
  ToolWorld world(scene);
  GameObject* root = nullptr;
  Transform* group = LoadDraftObject(args[0], args[2], root, err);
  if (!group) return 1;
  auto* dropper = group->gameObject().AddComponent<ObjectsPosRayCast>();
  const int moved = dropper->HitRaycast_();
  // With ten children of which eight found ground, two are reported as left where they were.
  const int left = group->childCount() - moved;
  out << moved << " objects dropped onto the ground";
  if (left > 0) out << ", " << left << " with nothing under them stay where they were";
  out << "\n";
  // Only the draft's tree is written, so nothing of the loaded scene gets into the file.
  return WriteJson(args[1], WriteNode(root->transform()), err) ? 0 : 1;
}

int ChangeScale(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  const int scene = TakeScene(args);
  if (scene == -2 || args.size() != 3) return 2;
  ToolWorld world(scene);
  GameObject* root = nullptr;
  Transform* object = LoadDraftObject(args[0], args[2], root, err);
  if (!object) return 1;
  // The stretcher sits on the named object itself, unlike DropToGround, which works on the
  // children of the named object.
  auto* stretcher = object->gameObject().AddComponent<ObjectsPosRayCast>();
  stretcher->ChangeScale();
  out << args[2] << " stretched to " << stretcher->ScaleToSet << " m\n";
  return WriteJson(args[1], WriteNode(root->transform()), err) ? 0 : 1;
}

}  // namespace

// Operations that take options out of their arguments receive them by value; the lambdas give
// those the same const-reference signature as the rest.
void RegisterLayoutTools() {
  RegisterToolOperation("SetCheckPoints", "SetCheckPoints MARKERS.json LEVEL.json   (course from marker positions)",
                        SetCheckPoints);
  RegisterToolOperation("CreateOldPoints", "CreateOldPoints LEVEL.json OUT.json   (a course back into markers)",
                        CreateOldPoints);
  RegisterToolOperation("FindItems", "FindItems DRAFT.json OUT.json PREFIX...   (group meshes by name prefix)",
                        FindItems);
  RegisterToolOperation("RenameItems", "RenameItems DRAFT.json OUT.json OBJECT PREFIX NEWNAME", RenameItems);
  RegisterToolOperation("RecordLayout",
                        "RecordLayout DRAFT.json OBJECT LAYOUT [--append]   (children into a prop layout asset)",
                        [](const std::vector<std::string>& a, std::ostream& o, std::ostream& e) { return RecordLayout(a, o, e); });
  RegisterToolOperation("DropToGround", "DropToGround DRAFT.json OUT.json OBJECT [--scene N]   (children onto the ground)",
                        [](const std::vector<std::string>& a, std::ostream& o, std::ostream& e) { return DropToGround(a, o, e); });
  RegisterToolOperation("ChangeScale", "ChangeScale DRAFT.json OUT.json OBJECT [--scene N]   (stretch up to the roof)",
                        [](const std::vector<std::string>& a, std::ostream& o, std::ostream& e) { return ChangeScale(a, o, e); });
}

}  // namespace content
