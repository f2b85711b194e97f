/*
 * Hands its transform to AnimationSystem when enabled and takes it off again when disabled.
 */
#include "game/anim/Wiggle.h"

#include "game/anim/AnimationSystem.h"

void Wiggle::OnEnable() { AnimationSystem::AddWiggle(GetTransform()); }

void Wiggle::OnDisable() { AnimationSystem::RemoveWiggle(GetTransform()); }

void Wiggle::Fields(engine::FieldVisitor& visitor) { engine::Behaviour::Fields(visitor); }
