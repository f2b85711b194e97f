#pragma once
// Registers the uterus minigame's behaviours under their own names: the egg's controller, the sperm
// and their manager, the event chain, the event and flow areas, and the scene's physics scale.
void RegisterUterusTypes();
