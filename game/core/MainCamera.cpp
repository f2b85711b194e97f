/*
 * Keeps a single camera object alive across scene loads, with Instance holding the one that stays.
 */
#include "game/core/MainCamera.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

engine::Ref<MainCamera> MainCamera::Instance;

void MainCamera::Awake() {
    if (MainCamera* surviving = Instance.Get(); surviving && surviving != this) {
        // Moves the view to where the new scene placed its camera.
        surviving->GetTransform().SetPosition(GetTransform().Position());
        engine::Destroy(Owner());
        return;
    }
    Instance.Reset(this);
    Owner().GetWorld().KeepAcrossSceneLoads(Owner());
}
