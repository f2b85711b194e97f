#pragma once
// Registers the classes of game/guide under their own names: the guiding character, the info window
// (with its page buttons' methods), the information screen, the help window (with its panels'
// methods), the dictionary and its factory, and the link opener.
void RegisterGuideTypes();
