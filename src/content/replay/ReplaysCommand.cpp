// `crashcourse replays list|export N FILE|import FILE [--data-dir DIR]`: the kept tapes,
// newest first, numbered from 1 as `list` shows them; export copies one out to share,
// import checks a tape and adds it to the kept runs.
#include <ctime>
#include <iostream>

#include "content/replay/ReplayContent.h"
#include "flow/Scenes.h"
#include "platform/app/App.h"
#include "platform/core/Log.h"
#include "replay/TapeStore.h"

namespace content::replay {

namespace {

// Command-line front end to the tape store. The arguments are split into a data folder and the
// remaining words, and the word count with the first word picks list, export or import; anything
// else prints the usage. Exit code 0 means done, 1 a file or tape that failed, 2 a wrong command
// line. Run numbers are not stored: list and export each call ListRuns and count from 1, so a
// number holds only while the kept runs stay the same.
constexpr const char* kUsage =
    "usage: crashcourse replays list|export N FILE|import FILE [--data-dir DIR]\n";

std::string Describe(const ::replay::RunTape& tape) {
  std::string where = flow::IsCareerLevel(tape.scene) ? "level " + std::to_string(flow::CareerLevelOf(tape.scene))
                      : tape.scene == flow::kFreeMode ? std::string("free mode")
                      : tape.scene == flow::kPoliceChase ? std::string("police chase")
                                                         : "scene " + std::to_string(tape.scene);
  // Stays "?" when gmtime_r cannot turn the recorded time into a date.
  char when[32] = "?";
  const std::time_t at = static_cast<std::time_t>(tape.recordedAt);
  if (std::tm utc{}; gmtime_r(&at, &utc)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &utc);
  char line[256];
  // snprintf cuts the line at 255 characters, so a long car name or version cannot overrun the
  // buffer. The three outcome texts are padded to eight characters to keep the columns after them
  // aligned.
  std::snprintf(line, sizeof line, "%-14s %-12s %6.1f s driven  %s  %s UTC  version %s", where.c_str(),
                tape.carName.c_str(), tape.DrivenSeconds(),
                tape.outcome == flow::RunOutcome::Complete ? "complete"
                : tape.outcome == flow::RunOutcome::Failed ? "failed  "
                                                           : "no end  ",
                when, tape.gameVersion.c_str());
  return line;
}

void PrintTapes(const std::vector<std::string>& paths, bool numbered) {
  int n = 0;
  for (const std::string& path : paths) {
    ::replay::RunTape tape;
    ::replay::TapeReadResult result;
    // Counted before loading, so a refused tape still uses up its number and the numbers match
    // export's: if the second of three is refused, the third still shows as 3.
    ++n;
    if (numbered) std::cout << n << "  ";
    if (::replay::LoadTape(path, tape, result))
      std::cout << Describe(tape) << "  " << path << "\n";
    else
      std::cout << "(refused: " << result.detail << ")  " << path << "\n";
  }
}

}  // namespace

int RunReplaysCommand(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  std::string dataDir = cc::DefaultDataDir();
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        std::cerr << "--data-dir needs a folder\n";
        return 2;
      }
      // Steps past the folder so that it is not also taken as a command word; a later --data-dir
      // replaces an earlier one.
      dataDir = args[++i];
    } else {
      words.push_back(args[i]);
    }
  }
  cc::Log::SetConsole(false);
  if (words.size() == 1 && words[0] == "list") {
    const std::vector<std::string> runs = ::replay::ListRuns(dataDir);
    const std::vector<std::string> bests = ::replay::ListBests(dataDir);
    if (runs.empty() && bests.empty()) std::cout << "no tapes in " << ::replay::TapesFolder(dataDir) << "\n";
    if (!runs.empty()) std::cout << "runs, newest first:\n";
    PrintTapes(runs, true);
    if (!bests.empty()) std::cout << "best runs by level:\n";
    PrintTapes(bests, false);
    return 0;
  }
  if (words.size() == 3 && words[0] == "export") {
    const std::vector<std::string> runs = ::replay::ListRuns(dataDir);
    const std::string& n = words[1];
    size_t index = 0;
    // One to three digits only, so stoi below can neither throw nor overflow: "007" gives 7, while
    // "-1" and "2x" are refused.
    const bool number = !n.empty() && n.size() < 4 && n.find_first_not_of("0123456789") == std::string::npos;
    if (number) index = static_cast<size_t>(std::stoi(n));
    // Zero must be refused here, because index - 1 would wrap round to a huge position.
    if (!number || index < 1 || index > runs.size()) {
      std::cerr << "replays: no run " << n << " (list shows " << runs.size() << ")\n";
      return 2;
    }
    std::vector<uint8_t> bytes;
    std::string why;
    if (!::replay::ReadTapeFile(runs[index - 1], bytes, &why) || !::replay::WriteFileAtomically(words[2], bytes, &why)) {
      std::cerr << "replays: " << why << "\n";
      return 1;
    }
    std::cout << "exported run " << index << " to " << words[2] << "\n";
    return 0;
  }
  if (words.size() == 2 && words[0] == "import") {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!::replay::ReadTapeFile(words[1], bytes, &why)) {
      std::cerr << "replays: " << why << "\n";
      return 1;
    }
    ::replay::RunTape tape;
    // Decoding comes before storing, so a refused tape never reaches the kept runs. The bytes are
    // stored as read; the decoded tape serves only the closing message.
    const ::replay::TapeReadResult result = ::replay::DecodeTape(bytes, tape);
    if (!result.Ok()) {
      std::cerr << "replays: refused " << words[1] << ": " << result.detail << "\n";
      return 1;
    }
    std::string saved;
    if (!::replay::AddRunFile(dataDir, bytes, &saved, &why)) {
      std::cerr << "replays: " << why << "\n";
      return 1;
    }
    std::cout << "imported " << Describe(tape) << " as " << saved << "\n";
    return 0;
  }
  std::cerr << kUsage;
  return 2;
}

}  // namespace content::replay
