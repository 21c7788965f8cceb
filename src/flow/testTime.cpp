/*
 * Writes `time` to the global scale each frame, replacing other settings.
 */
#include "flow/testTime.h"

#include "platform/core/Time.h"

void testTime::Update() { cc::Time::SetTimeScale(time); }
