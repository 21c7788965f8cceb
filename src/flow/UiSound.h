#pragma once
// The click every menu button plays.

/// Plays the "click4" clip once at the main camera (silent when sound is off or missing).
void PlayClick();
