/*
 * Runs the common screen opening first and then switches the music; OpenCommunity takes the same
 * path, and CloseCommunity leads back to the map.
 */
#include "game/screens/CommunityCenterScreen.h"

#include "game/core/CanvasController.h"
#include "game/speech/AudioController.h"

void CommunityCenterScreen::Open() {
    GameScreen::Open();
    AudioController::ChangeBackgroundMusic(BackgroundMusic::Location_CommunityCenter);
}

void CommunityCenterScreen::OpenCommunity() { Open(); }

void CommunityCenterScreen::CloseCommunity() {
    Close();
    Crossway::CanvasController::OpenMap(static_cast<Crossway::LearningFlow*>(nullptr));
}
