#pragma once
// Marks a speed-trap ring; the speed-trap objective itself lives in the level controller.
#include "platform/core/Component.h"

class SpeedTrap : public cc::Component {};
