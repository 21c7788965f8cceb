#include "content/GameContent.h"

#include "platform/app/App.h"

namespace content {
void RegisterGameContent() {}
void BeforeFirstScene(const cc::AppOptions&) {}
}  // namespace content
