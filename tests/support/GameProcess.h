#pragma once
// Runs the built game executable as a player's shell would, for tests of what it prints and
// the exit codes it gives.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace cc::test {

struct ProcessResult {
  int exitCode;
  std::string output;  ///< standard output and standard error, as they came
};

/// Runs `crashcourse ARGS` from this build.
inline ProcessResult RunGame(const std::string& args) {
  const std::string command = std::string(CC_BINARY_DIR) + "/src/crashcourse " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "could not start " + command};
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

/// The first line of `output` that contains `start`, from there to its end (empty if none).
inline std::string LineFrom(const std::string& output, const std::string& start) {
  const size_t at = output.find(start);
  if (at == std::string::npos) return {};
  return output.substr(at, output.find('\n', at) - at);
}

}  // namespace cc::test
