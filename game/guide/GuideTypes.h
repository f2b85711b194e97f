#pragma once
// Registers the guide's components (the info window, the information screen) and the methods their
// buttons call by name. Safe to call more than once.
void RegisterGuideTypes();
