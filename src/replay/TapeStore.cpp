/*
 * Keeps encoded tapes as files: a run gets a fresh name, while a career level's best is replaced
 * by a faster one. Both go through WriteTemporary first; WriteNewRun then links the finished file
 * under a free name, and WriteFileAtomically renames it over the old one. SaveRun and AddRunFile
 * create the folder, write the run and prune, in that order, so pruning already counts the new
 * file. Listing and pruning go by file names alone, whose zero-padded numbers make text order the
 * order of time or level.
 */
#include "replay/TapeStore.h"

#include <algorithm>
#include <atomic>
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

// The name must end in the extension, so a temporary file, which has ".part" after it, is never
// listed or pruned as a tape.
bool HasPrefixAndExtension(const std::string& name, const char* prefix) {
  const std::string ext = kTapeExtension;
  return name.rfind(prefix, 0) == 0 && name.size() > ext.size() &&
         name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
}

// A folder that cannot be opened gives an empty list, and an error midway ends the scan with the
// names found so far.
std::vector<std::string> Matching(const std::string& dataDir, const char* prefix) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::directory_iterator it(TapesFolder(dataDir), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (HasPrefixAndExtension(name, prefix)) out.push_back(it->path().string());
  }
  // Directory order is unspecified; PruneRuns and ListRuns depend on the oldest run coming first.
  std::sort(out.begin(), out.end());
  return out;
}

// The padding keeps text order equal to number order: `when` 1234567890 with `n` 3 gives
// "run-001234567890-003.cctape".
std::string RunPath(const std::string& dataDir, int64_t when, int n) {
  char name[64];
  std::snprintf(name, sizeof name, "%s%012lld-%03d%s", kRunPrefix, static_cast<long long>(when), n, kTapeExtension);
  return (fs::path(TapesFolder(dataDir)) / name).string();
}

// Writes `bytes` to a temporary file of this call's own next to `path`, flushed to disk, and
// names it in `temporary`. Two games, or two threads, keeping a tape at once never share one.
bool WriteTemporary(const std::string& path, const std::vector<uint8_t>& bytes, std::string& temporary,
                    std::string* why) {
  static std::atomic<unsigned> calls{0};
  temporary = path + "." + std::to_string(::getpid()) + "-" + std::to_string(calls.fetch_add(1)) + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    if (why) *why = "cannot write " + temporary + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The call stands before `&& ok` so that it runs even after an earlier failure; the same form
  // below makes sure the file is closed.
  ok = std::fflush(file) == 0 && ok;
  // On disk before it is named the tape: a crash never leaves an empty file in its place.
  ok = ::fsync(::fileno(file)) == 0 && ok;
  const int savedErrno = errno;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    if (why) *why = "cannot write " + path + ": " + std::strerror(savedErrno);
    std::error_code ec;
    fs::remove(temporary, ec);
  }
  return ok;
}

// Keeps `bytes` under a fresh run name: the time, then a number that makes it unique within
// the second, so names sort in the order the runs were kept. The finished file is linked
// under the first free name, which fails rather than replaces a run another game kept there
// a moment before.
bool WriteNewRun(const std::string& dataDir, int64_t when, const std::vector<uint8_t>& bytes, std::string& path,
                 std::string* why) {
  std::string temporary;
  // Number 0 only lends the temporary its folder and stem; the final number is found below.
  if (!WriteTemporary(RunPath(dataDir, when, 0), bytes, temporary, why)) return false;
  std::error_code ec;
  // Numbers 0 to 999 fill the three padded digits exactly, so the names of one second still sort
  // in order.
  for (int n = 0; n < 1000; ++n) {
    path = RunPath(dataDir, when, n);
    if (::link(temporary.c_str(), path.c_str()) == 0) {
      // The data now has two names; removing the temporary one leaves the run in place.
      fs::remove(temporary, ec);
      return true;
    }
    if (errno == EEXIST) continue;
    // A folder that cannot hold links: take a name nothing has, as closely as that allows.
    if (fs::exists(path, ec)) continue;
    fs::rename(temporary, path, ec);
    if (!ec) return true;
    if (why) *why = "cannot write " + path + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  if (why) *why = "cannot write a run in " + TapesFolder(dataDir) + ": every name of that second is taken";
  fs::remove(temporary, ec);
  return false;
}

void PruneRuns(const std::string& dataDir) {
  std::vector<std::string> runs = Matching(dataDir, kRunPrefix);
  // With 23 runs, i = 0, 1 and 2 satisfy i + 20 < 23, so the three oldest go. Adding on the left
  // avoids the unsigned wrap that runs.size() - kKeptRuns would give with fewer than 20 runs.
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
  std::string temporary;
  if (!WriteTemporary(path, bytes, temporary, why)) return false;
  std::error_code ec;
  // The temporary lies beside `path`, so the rename stays within one folder and replaces the old
  // file in one step.
  fs::rename(temporary, path, ec);
  if (ec) {
    if (why) *why = "cannot write " + path + ": " + ec.message();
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
  // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must be
  // asked before the file is closed.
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
    // A file that cannot be read is reported as NotATape, with the reason in the text.
    result = {TapeError::NotATape, why};
    return false;
  }
  result = DecodeTape(bytes, tape, expectedScene);
  return result.Ok();
}

bool SaveRun(const std::string& dataDir, const RunTape& tape, std::string* savedPath, std::string* why) {
  const std::vector<uint8_t> bytes = EncodeTape(tape);
  if (!EnsureFolder(dataDir, why)) return false;
  std::string path;
  if (!WriteNewRun(dataDir, tape.recordedAt, bytes, path, why)) return false;
  if (savedPath) *savedPath = path;
  PruneRuns(dataDir);

  // The run is already kept here, so a best that cannot be written is only logged and the call
  // still succeeds. An equal time does not replace the best: 62.5 against 62.5 leaves the old one.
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
  std::string path;
  // An imported run is named by the time of import, not of its recording, so it counts as the
  // newest when pruning.
  if (!WriteNewRun(dataDir, static_cast<int64_t>(std::time(nullptr)), bytes, path, why)) return false;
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
