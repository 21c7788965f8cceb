#include "platform/app/App.h"

namespace cc {

void InstallHeadlessBackends() {}

bool InstallDesktopBackends(const AppOptions&) { return false; }

void FinishDesktopFrame(const AppOptions&) {}

}  // namespace cc
