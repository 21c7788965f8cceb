#include "content/AnalyticsContent.h"

#include "analytics/AnalyticsStartup.h"
#include "analytics/AnalyticsUploader.h"
#include "platform/core/GameObject.h"

namespace content {

using namespace cc;

GameObject* CreateAnalyticsObjects() {
  auto* object = GameObject::Create("Analytics");
  object->AddComponent<InitFireBase>();
  object->AddComponent<FBAnalytics>();
  object->AddComponent<AnalyticsManager>();
  object->AddComponent<AttributionStartup>();
  object->AddComponent<AnalyticsUploader>();
  DontDestroyOnLoad(object);
  return object;
}

}  // namespace content
