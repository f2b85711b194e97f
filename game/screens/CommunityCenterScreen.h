#pragma once
// The community centre: a screen of its own, opened by name ("community"); it plays the centre's
// track while it opens.
#include "game/screens/GameScreen.h"

class CommunityCenterScreen : public Crossway::UI::GameScreen {
public:
    void Open() override;
    void OpenCommunity();
    // Closes, then opens the map with no learning flow.
    void CloseCommunity();
};
