#include "game/screens/CommunityCenterScreen.h"

#include "game/core/CanvasController.h"

void CommunityCenterScreen::OpenCommunity() { Open(); }

void CommunityCenterScreen::CloseCommunity() {
    Close();
    Crossway::CanvasController::OpenMap(static_cast<Crossway::LearningFlow*>(nullptr));
}
