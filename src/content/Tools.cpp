/*
 * Keeps a table of named operations and dispatches a command line to one of them. The table is
 * filled on each run before the arguments are read, so usage and lookup see the same entries.
 */
#include "content/Tools.h"

#include "content/LayoutTools.h"

#include <iostream>
#include <utility>

#include "content/menus/GarageTools.h"

namespace content {

namespace {
struct Operation {
  std::string name;
  std::string usage;
  ToolOperation run;
};

// A function-local static is constructed on first use, so registration works however early it is
// called.
std::vector<Operation>& Operations() {
  static std::vector<Operation> operations;
  return operations;
}

void PrintUsage(std::ostream& to) {
  to << "usage: crashcourse tools <operation> ARGS...\n";
  for (const Operation& op : Operations()) to << "  " << op.usage << "\n";
}
}  // namespace

void RegisterToolOperation(const std::string& name, const std::string& usage, ToolOperation run) {
  // The first registration of a name wins, which lets RegisterGameTools run repeatedly without
  // duplicates.
  for (const Operation& op : Operations())
    if (op.name == name) return;
  Operations().push_back({name, usage, std::move(run)});
}

void RegisterGameTools() {
  // Each authoring module adds its operations here.
  RegisterLayoutTools();
  menu::RegisterGarageTools();
}

int RunToolsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  RegisterGameTools();
  // Asking for help prints to `out` and returns 0; giving no operation prints the same text to
  // `err` and returns 2.
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    PrintUsage(args.empty() ? err : out);
    return args.empty() ? 2 : 0;
  }
  for (const Operation& op : Operations())
    if (op.name == args[0]) return op.run({args.begin() + 1, args.end()}, out, err);
  err << "crashcourse tools: no operation '" << args[0] << "'\n";
  PrintUsage(err);
  return 2;
}

int RunToolsCommand(const std::vector<std::string>& args) { return RunToolsCommand(args, std::cout, std::cerr); }

}  // namespace content
