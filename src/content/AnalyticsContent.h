#pragma once
// The persistent analytics object: the services' start-up components and the uploader.
namespace cc {
class GameObject;
}

namespace content {
cc::GameObject* CreateAnalyticsObjects();
}
