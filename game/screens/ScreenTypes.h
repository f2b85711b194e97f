#pragma once
// Registers the screen manager, the screens, the scene-flow behaviours and the methods their
// scenes bind to buttons, under the names content files use.
void RegisterScreenTypes();
