#pragma once
// Registers the quiz answer toggle, the win overlay and the methods their buttons bind to. The
// quiz and game-over screens themselves are registered with the other screens (ScreenTypes).
void RegisterEndTypes();
