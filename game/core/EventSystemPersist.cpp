/*
 * Start claims Instance for the first event system; a later one skips the base OnEnable and
 * destroys its owner.
 */
#include "game/core/EventSystemPersist.h"

#include "engine/core/World.h"

engine::Ref<EventSystemPersist> EventSystemPersist::Instance;

void EventSystemPersist::OnEnable() {
    if (!IsCopy()) engine::EventSystem::OnEnable();
}

void EventSystemPersist::Start() {
    if (IsCopy()) {
        engine::Destroy(Owner());
        return;
    }
    Instance.Reset(this);
    Owner().GetWorld().KeepAcrossSceneLoads(Owner());
}
