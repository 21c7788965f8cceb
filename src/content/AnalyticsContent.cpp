#include "content/AnalyticsContent.h"

#include "analytics/AnalyticsStartup.h"
#include "analytics/AnalyticsUploader.h"
#include "platform/core/GameObject.h"

namespace content {

using namespace cc;

GameObject* CreateAnalyticsObjects() {
  auto* object = GameObject::Create("Analytics");
  // First, so that the outbox knows whether to keep events before the others send any.
  object->AddComponent<AnalyticsUploader>();
  object->AddComponent<InitFireBase>();
  object->AddComponent<FBAnalytics>();
  object->AddComponent<AnalyticsManager>();
  object->AddComponent<AttributionStartup>();
  DontDestroyOnLoad(object);
  return object;
}

}  // namespace content
