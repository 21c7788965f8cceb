#pragma once
// `crashcourse prefs ...`: look at and edit the player's saved progress from the shell,
// for support and testing.
#include <ostream>
#include <string>
#include <vector>

namespace cc {

/// Runs one prefs command on the store in `dataDir`; `args` are the words after "prefs":
///   list                               every key as "KEY TYPE VALUE", sorted by key
///   get KEY                            the value alone (exit 1 when the key is absent)
///   set KEY int|float|string VALUE     the value must parse fully as the type
///   clear                              deletes every key
/// Opens the store for the command and closes it after. Returns the exit code: 0 done,
/// 1 absent key, store not available or a set / clear that did not reach the file (one
/// line on `err` names the cause: disk full, read-only, locked, damaged), 2 usage error or
/// bad value (nothing written). `list` escapes control characters in keys and strings.
int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir,
                    std::ostream& out, std::ostream& err);

}  // namespace cc
