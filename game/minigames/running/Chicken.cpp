/*
 * Answers a trigger contact with a buzz, a burst of particles and a sound, keeping no state, so
 * every new contact repeats them.
 */
#include "game/minigames/running/Chicken.h"

#include "engine/data/FieldVisitor.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Platform.h"
#include "game/speech/AudioController.h"

namespace Crossway::Minigame {

void Chicken::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("FeatherParticles", FeatherParticles);
}

void Chicken::OnTriggerEnter2D(engine::Collider2D& other) {
    (void)other;
    // Vibration and particles are optional; the sound is requested in either case.
    if (engine::Platform::HasCurrent()) engine::Platform::Current().Vibrate();
    if (engine::ParticleSystem* feathers = FeatherParticles.Get()) feathers->Play();
    AudioController::PlayChickenFeatherFall();
}

}  // namespace Crossway::Minigame
