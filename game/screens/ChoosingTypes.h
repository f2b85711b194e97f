#pragma once
// Registers the controls that choose a dilemma's answer (drag card, drag followers, tap selection)
// and the methods their screens bind to buttons, under the names content files use.
void RegisterChoosingTypes();
