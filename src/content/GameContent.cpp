#include "content/GameContent.h"

namespace content {
void RegisterGameContent() {}
}  // namespace content
