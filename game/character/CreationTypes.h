#pragma once
// Registers the character creation screen and the methods content binds to its widgets, and the
// video screen's Stop (its skip button).
void RegisterCreationTypes();
