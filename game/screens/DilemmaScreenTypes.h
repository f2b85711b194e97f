#pragma once
// Registers the dilemma screen's option widget and the methods its layout binds to buttons.
void RegisterDilemmaScreenTypes();
