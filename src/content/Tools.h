#pragma once
// `crashcourse tools <operation> ARGS...`: the level and asset authoring operations, run on
// the scene and asset files kept in the repository. Each operation registers itself once
// with a usage line; `crashcourse tools` alone lists them.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace content {

/// Runs one operation on its arguments; prints results to `out` and errors to `err`.
/// Returns the process exit code (0 done, 1 failed, 2 bad arguments).
using ToolOperation =
    std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)>;

/// Adds an operation. A second registration under the same name is ignored.
void RegisterToolOperation(const std::string& name, const std::string& usage, ToolOperation run);
/// Registers every operation the game has (idempotent).
void RegisterGameTools();
/// The "tools" sub-command: the operation named by args[0] with the rest of the arguments.
int RunToolsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
/// The same on the process's standard streams (what the executable calls).
int RunToolsCommand(const std::vector<std::string>& args);

}  // namespace content
