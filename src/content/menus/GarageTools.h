#pragma once
// The garage's authoring operation for `crashcourse tools`: "set-upgrade-data" records the
// front bumper placements of the garage cars into their customisation data files.
#include <iosfwd>
#include <string>
#include <vector>

struct CarUpgradeData;

namespace content {
struct CarSpec;
}

namespace content::menu {

/// Mounts car `car`'s three front bumper variants on an authoring rig at the places that
/// fit its body (the nose, its width, its ride height) and records them into `data` with the
/// car's SetUpgradeData, filling in each variant's template and scale. Needs a running engine.
void RecordFrontBumpers(const CarSpec& car, CarUpgradeData& data);

/// "set-upgrade-data [--check] [CAR...]": records the front bumpers of the named garage cars
/// (all of them when none is named) and rewrites their data files; with --check it writes
/// nothing and fails when a file differs from what would be recorded.
int SetUpgradeDataTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// Registers the operation with the tools command.
void RegisterGarageTools();

}  // namespace content::menu
