#include "replay/TapeStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "flow/Scenes.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace replay {
namespace {

constexpr const char* kRunPrefix = "run-";
constexpr const char* kBestPrefix = "best-level-";

bool HasPrefixAndExtension(const std::string& name, const char* prefix) {
  const std::string ext = kTapeExtension;
  return name.rfind(prefix, 0) == 0 && name.size() > ext.size() &&
         name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
}

std::vector<std::string> Matching(const std::string& dataDir, const char* prefix) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(TapesFolder(dataDir), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (HasPrefixAndExtension(name, prefix)) out.push_back(it->path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A fresh run file name: the time, then a number that makes it unique within the second.
// Names sort in the order the runs were kept.
std::string NewRunPath(const std::string& dataDir, int64_t when) {
  char name[64];
  for (int n = 0;; ++n) {
    std::snprintf(name, sizeof name, "%s%012lld-%03d%s", kRunPrefix, static_cast<long long>(when), n, kTapeExtension);
    const fs::path path = fs::path(TapesFolder(dataDir)) / name;
    std::error_code ec;
    if (!fs::exists(path, ec)) return path.string();
  }
}

void PruneRuns(const std::string& dataDir) {
  std::vector<std::string> runs = Matching(dataDir, kRunPrefix);
  for (size_t i = 0; i + kKeptRuns < runs.size(); ++i) {
    std::error_code ec;
    fs::remove(runs[i], ec);
  }
}

bool EnsureFolder(const std::string& dataDir, std::string* why) {
  std::error_code ec;
  fs::create_directories(TapesFolder(dataDir), ec);
  if (ec && why) *why = "cannot create " + TapesFolder(dataDir) + ": " + ec.message();
  return !ec;
}

}  // namespace

std::string TapesFolder(const std::string& dataDir) { return (fs::path(dataDir) / "replays").string(); }

std::string BestTapePath(const std::string& dataDir, int scene) {
  char name[48];
  std::snprintf(name, sizeof name, "%s%02d%s", kBestPrefix, flow::CareerLevelOf(scene), kTapeExtension);
  return (fs::path(TapesFolder(dataDir)) / name).string();
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why) {
  // Each process writes its own temporary file: two games keeping a tape in the same second
  // must not write into, or rename away, each other's.
  const std::string temporary = path + "." + std::to_string(::getpid()) + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    if (why) *why = "cannot write " + temporary + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fflush(file) == 0 && ok;
  // On disk before the rename makes it the tape: a crash never leaves an empty file in its place.
  ok = ::fsync(::fileno(file)) == 0 && ok;
  const int savedErrno = errno;
  ok = std::fclose(file) == 0 && ok;
  std::error_code ec;
  if (ok) fs::rename(temporary, path, ec);
  if (!ok || ec) {
    if (why) *why = "cannot write " + path + ": " + (ec ? ec.message() : std::string(std::strerror(savedErrno)));
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

bool ReadTapeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* why) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    if (why) *why = "no tape file " + path;
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    if (why) *why = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  bytes.clear();
  uint8_t buffer[1 << 14];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() <= kMaxTapeBytes)
    bytes.insert(bytes.end(), buffer, buffer + got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    if (why) *why = "cannot read " + path;
    return false;
  }
  return true;
}

bool LoadTape(const std::string& path, RunTape& tape, TapeReadResult& result, int expectedScene) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadTapeFile(path, bytes, &why)) {
    result = {TapeError::NotATape, why};
    return false;
  }
  result = DecodeTape(bytes, tape, expectedScene);
  return result.Ok();
}

bool SaveRun(const std::string& dataDir, const RunTape& tape, std::string* savedPath, std::string* why) {
  const std::vector<uint8_t> bytes = EncodeTape(tape);
  if (!EnsureFolder(dataDir, why)) return false;
  const std::string path = NewRunPath(dataDir, tape.recordedAt);
  if (!WriteFileAtomically(path, bytes, why)) return false;
  if (savedPath) *savedPath = path;
  PruneRuns(dataDir);

  if (flow::IsCareerLevel(tape.scene) && tape.outcome == flow::RunOutcome::Complete) {
    const std::string best = BestTapePath(dataDir, tape.scene);
    RunTape kept;
    TapeReadResult result;
    // A damaged best tape is replaced rather than kept forever.
    const bool faster = !LoadTape(best, kept, result, tape.scene) || kept.outcome != flow::RunOutcome::Complete ||
                        tape.seconds < kept.seconds;
    std::string bestWhy;
    if (faster && !WriteFileAtomically(best, bytes, &bestWhy)) cc::Log::Error("replay: {}", bestWhy);
  }
  return true;
}

bool AddRunFile(const std::string& dataDir, const std::vector<uint8_t>& bytes, std::string* savedPath, std::string* why) {
  if (!EnsureFolder(dataDir, why)) return false;
  const std::string path = NewRunPath(dataDir, static_cast<int64_t>(std::time(nullptr)));
  if (!WriteFileAtomically(path, bytes, why)) return false;
  if (savedPath) *savedPath = path;
  PruneRuns(dataDir);
  return true;
}

std::vector<std::string> ListRuns(const std::string& dataDir) {
  std::vector<std::string> runs = Matching(dataDir, kRunPrefix);
  std::reverse(runs.begin(), runs.end());
  return runs;
}

std::vector<std::string> ListBests(const std::string& dataDir) { return Matching(dataDir, kBestPrefix); }

}  // namespace replay
