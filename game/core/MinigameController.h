#pragma once
// Sits in every minigame scene: marks a minigame as running when it starts, and leads back to the
// main scene, where the map opens once no minigame runs.
#include "engine/core/Behaviour.h"

class QuestionnaireRequirement;

class MinigameController : public engine::Behaviour {
public:
    // Completed when the player leaves the minigame; optional.
    QuestionnaireRequirement* requirement = nullptr;

    // MiniGameRunning off, the requirement completed, the main scene loading, then the screen
    // manager's map-after-minigame. Without a main scene the error is logged and the map still
    // opens behind the minigame.
    void ExitMinigame();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
};
