#pragma once
// Registers the touching quiz's classes under their own names: the quiz screen with the methods
// its buttons call, its question asset, and the launcher's way in (LiteLauncher.LaunchGTBT).
void RegisterTouchingTypes();
