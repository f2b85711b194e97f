// The sperm on the real physics: the first to touch the egg fertilises it and is drawn into it, the
// others die off; touching anything else only sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "tests/game/minigames/uterus/UterusRig.h"

namespace uterustest {
namespace {

class SemenTest : public ::testing::Test {
protected:
    void SetUp() override {
        effect = &u.rig.Tone("audio/semen.wav", 0.2);
        u.rig.AddAudioService({{"Effects", &AudioController::SfxAudio}}, [this](AudioController& service) {
            service.SfxSoundRefs = {{SfxSound::SemenCollision, effect}};
        });
        u.events->UterusEvents = {u.Authored(Event::Impregnated, 30, "fertilised")};
    }
    // A sperm at a point, sent straight at the egg at the given speed.
    Semen& Sperm(engine::Vector2 at, float speed) {
        Semen* sperm = u.semen->Spawn();
        sperm->GetTransform().SetPosition({at.x, at.y, 0});
        sperm->Speed = speed;
        sperm->SetStartSpeed();
        return *sperm;
    }

    UterusRig u;
    engine::AudioClip* effect = nullptr;
};

TEST_F(SemenTest, TheFirstToTouchTheEggFertilisesItAndTheOthersDieOff) {
    u.Wake();
    u.runner().Step();
    Semen& first = Sperm({0, -100}, 20);
    std::vector<engine::Ref<Semen>> others;
    for (int i = 0; i < 6; ++i) others.emplace_back(&Sperm({-300.0f + 100.0f * i, -400}, 20));
    ASSERT_TRUE(u.runner().RunUntil([&] { return first.Impregnator; }, 3)) << "the nearest sperm reaches the egg";

    EXPECT_EQ(u.Shown(), "fertilised") << "Impregnated starts";
    EXPECT_EQ(first.Owner().Parent(), u.holder) << "attached under the SpermHolder";
    EXPECT_FALSE(first.Owner().GetComponent<engine::Collider2D>()->Enabled());
    for (const engine::Ref<Semen>& other : others) {
        ASSERT_NE(other.Get(), nullptr);
        EXPECT_TRUE(other->Dying);
        EXPECT_FALSE(other->Impregnator);
    }
    // Dying sperm that still bump into the egg change nothing: one fertiliser, and they all go.
    u.runner().RunFor(20);
    EXPECT_TRUE(first.Impregnator);
    for (const engine::Ref<Semen>& other : others) EXPECT_EQ(other.Get(), nullptr) << "removed within 1000 steps";
    const engine::Vector3 egg = u.eggObject->GetTransform().Position();
    const engine::Vector3 at = first.GetTransform().Position();
    EXPECT_LT(std::hypot(at.x - egg.x, at.y - egg.y), 12.0f) << "the fertiliser is drawn into the egg, towards its centre";
}

TEST_F(SemenTest, TouchingAnythingButThePlayerOnlySounds) {
    u.Wall("Wall", {0, -200}, {400, 20});
    u.Wake();
    u.runner().Step();
    Semen& sperm = Sperm({0, -300}, 20);
    Semen& bystander = Sperm({300, -500}, 1);
    bool sounded = false;
    u.runner().RunUntil([&] {
        sounded = sounded || AudioController::Instance->SfxAudio->IsPlaying();
        return sounded;
    }, 2);
    EXPECT_TRUE(sounded) << "SemenCollision plays on the wall hit";
    u.runner().RunFor(0.5);
    EXPECT_FALSE(sperm.Impregnator);
    EXPECT_FALSE(sperm.Dying);
    EXPECT_FALSE(bystander.Dying);
    EXPECT_EQ(sperm.Owner().Parent(), u.semenObject);
    EXPECT_EQ(u.Shown(), "") << "no event starts";
}

TEST_F(SemenTest, EveryNewSpermPushesAtOnceThenWaitsMoveTime) {
    u.Wake();
    u.runner().Step();
    Semen& sperm = Sperm({0, -2000}, 20);
    EXPECT_EQ(sperm.LastMove, std::numeric_limits<float>::lowest());
    ASSERT_TRUE(u.runner().RunUntil([&] { return sperm.LastMove > 0; }, 0.05)) << "the first physics step pushes";
    const float pushedAt = sperm.LastMove;
    // 20^3 * 2.5 over one 0.02 s step on 1.5 kg: about 267 units/s more towards the egg.
    EXPECT_GT(sperm.PhysicsBody->Velocity().y, 200.0f);
    u.runner().RunFor(2.9);
    EXPECT_EQ(sperm.LastMove, pushedAt) << "no second push within MoveTime";
    u.runner().RunFor(0.2);
    EXPECT_GT(sperm.LastMove, pushedAt + 2.9f);
}

}  // namespace
}  // namespace uterustest
