// Sprite sequences (order, interval, stop and resume, random draws, content loading) and the
// floating drift (bounds per axis, depth kept, game time, on plain and UI transforms).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPack.h"
#include "engine/data/SceneManager.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/anim/SpriteSequencePlayer.h"
#include "game/anim/TransformFloating.h"
#include "tests/engine/data/scenes/SceneTestTypes.h"
#include "tests/game/anim/AnimTestSupport.h"

namespace {

using animtest::AnimRig;

// Three sprites in one sequence, shown by an image and a player on the same object, with half a
// second between changes. The sequence and the image hold plain pointers to the sprites and
// pictures owns them. Each sprite is allocated on its own, so its address stays the same while the
// vector grows.
struct SequenceRig : AnimRig {
    SequenceRig() {
        for (int i = 0; i < 3; ++i) {
            pictures.push_back(std::make_unique<engine::Sprite>());
            pictures.back()->SetIdentity("mouth/" + std::to_string(i), "Sprite");
        }
        sheet.SetSprites({pictures[0].get(), pictures[1].get(), pictures[2].get()});
        sheet.SetIdentity("mouth", "SpriteSequence");
        engine::SceneObject& object = AddRect("Mouth").Owner();
        image = &object.AddComponent<engine::Image>();
        player = &object.AddComponent<SpriteSequencePlayer>();
        player->SetSheet(&sheet);
        player->SetInterval(0.5f);
    }

    // Finds the position of the shown sprite by comparing pointers. The result is -1 when the
    // image has no sprite or one from outside the rig.
    int Shown() const {
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (image->GetSprite() == pictures[i].get()) return static_cast<int>(i);
        }
        return -1;
    }

    // The pictures shown, one entry per change, over the given seconds.
    std::vector<int> Changes(double seconds, std::vector<double>* times = nullptr) {
        std::vector<int> shown;
        // Starting from the current sprite means that what is already on screen is not counted as
        // a change. Setting the same sprite again isn't noticed either.
        engine::Sprite* last = image->GetSprite();
        // Counted in real time, so the loop also ends at time scale 0. The small allowance in the
        // loop condition keeps rounding in the summed frame times from adding a step.
        const double until = runner.RealTime() + seconds;
        while (runner.RealTime() < until - 1e-9) {
            runner.Step();
            if (image->GetSprite() != last) {
                last = image->GetSprite();
                shown.push_back(Shown());
                // Game time, unlike the loop's own limit, because the interval under test runs on
                // game time.
                if (times) times->push_back(engine::Time::GameTime());
            }
        }
        return shown;
    }

    std::vector<std::unique_ptr<engine::Sprite>> pictures;
    SpriteSequence sheet;
    engine::Image* image = nullptr;
    SpriteSequencePlayer* player = nullptr;
};

TEST(SpriteSequencePlayerOrder, ChangesEveryIntervalFromTheSecondPictureWrappingToTheFirst) {
    SequenceRig rig;
    rig.player->SetStartImmediately(true);
    std::vector<double> times;
    const double began = engine::Time::GameTime();
    // In 2.1 seconds an interval of 0.5 fits four times. The index starts at 0, so the first
    // change goes to picture 1, and after picture 2 it wraps.
    EXPECT_THAT(rig.Changes(2.1, &times), testing::ElementsAre(1, 2, 0, 1));
    double previous = began;
    for (double time : times) {
        EXPECT_GE(time - previous, 0.5 - 1e-6) << "the interval is in seconds between changes";
        // A change can only land on a frame, so a gap may run over a little, but never fall short.
        // Each gap is measured from the change before it, so small delays don't add up against the
        // limit.
        EXPECT_LE(time - previous, 0.5 + 0.02 + AnimRig::FRAME);
        previous = time;
    }
}

// The picture on the image and the player's index are separate. Picture 2 is set by hand, yet the
// first change after Play goes to picture 1, because the index is still 0.
TEST(SpriteSequencePlayerOrder, WaitsForPlayStopsOnStopAndResumesFromTheStoredIndex) {
    SequenceRig rig;
    rig.image->SetSprite(rig.pictures[2].get());
    EXPECT_THAT(rig.Changes(1.5), testing::IsEmpty()) << "not started immediately";
    EXPECT_EQ(rig.Shown(), 2) << "the authored picture stays";

    rig.player->Play();
    // 1.1 seconds hold two intervals, which leaves the index at 2, where Stop keeps it.
    EXPECT_THAT(rig.Changes(1.1), testing::ElementsAre(1, 2));
    rig.player->Stop();
    EXPECT_THAT(rig.Changes(1.5), testing::IsEmpty());
    EXPECT_EQ(rig.Shown(), 2);
    EXPECT_EQ(rig.player->Index(), 2);

    rig.player->Play();
    engine::Time::SetTimeScale(0);
    EXPECT_THAT(rig.Changes(1.5), testing::IsEmpty()) << "game time stands still";
    engine::Time::SetTimeScale(1);
    // One interval passes in 0.6 seconds. The index goes from 2 to (2 + 1) % 3 = 0, so neither
    // Stop nor the second Play has reset it.
    EXPECT_THAT(rig.Changes(0.6), testing::ElementsAre(0)) << "continues after index 2";
}

// The test calls NextSprite itself, so no time has to pass between draws. If the draws are even,
// the chance that 90 of them miss a picture or never repeat one is below 1 in 10^15, so neither
// check should fail by bad luck.
TEST(SpriteSequencePlayerRandom, DrawsFromTheWholeSequenceRepeatsAllowed) {
    SequenceRig rig;
    rig.player->SetRandomOrder(true);
    rig.runner.Step();
    std::map<int, int> seen;
    int repeats = 0;
    int previous = rig.player->Index();
    for (int draw = 0; draw < 90; ++draw) {
        rig.player->NextSprite(true);
        const int index = rig.player->Index();
        // The index must be valid before it is used for counting. Outside 0 to 2 the test stops
        // here.
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 3);
        EXPECT_EQ(rig.Shown(), index);
        ++seen[index];
        if (index == previous) ++repeats;
        previous = index;
    }
    EXPECT_EQ(seen.size(), 3u) << "every picture comes up";
    EXPECT_GT(repeats, 0) << "the same picture may come twice in a row";

    // In order after random draws, the next follows whatever was drawn last.
    const int last = rig.player->Index();
    // The argument decides for this one call: the player is still set to random order, yet false
    // gives the next picture in line. After a last draw of 2 that is picture 0.
    rig.player->NextSprite(false);
    EXPECT_EQ(rig.player->Index(), (last + 1) % 3);
}

// Two seconds cover several intervals, so a single warning shows that it isn't repeated at each
// one. The picture that was set by hand stays on the image.
TEST(SpriteSequencePlayerEdges, AnEmptySequenceWarnsOnceAndShowsNothing) {
    SequenceRig rig;
    SpriteSequence empty;
    empty.SetIdentity("empty", "SpriteSequence");
    rig.player->SetSheet(&empty);
    rig.image->SetSprite(rig.pictures[0].get());
    rig.player->Play();
    rig.runner.RunFor(2.0);
    EXPECT_EQ(rig.Shown(), 0);
    EXPECT_EQ(rig.runner.Log().Count(engine::LogLevel::Warning, "empty sequence 'empty'"), 1) << rig.LogText();
}

TEST(SpriteSequenceContent, ASequenceAndAPlayerLoadFromAPackAndPlayByName) {
    engine::RegisterUiTypes();
    RegisterGameTypes();
    engine::testsupport::PackFolder folder;
    folder.WriteManifest(R"("Main")");
    folder.Write("assets/mouths/talk.json", R"({"type": "SpriteSequence", "_sprites": ["art/a.png", "art/b.png"]})");
    // The art files have no content. The test needs the references to resolve to sprites, not any
    // pixels.
    folder.Write("art/a.png", "");
    folder.Write("art/b.png", "");
    // The sheet is named by its path under assets without the extension, so mouths/talk means
    // assets/mouths/talk.json.
    folder.Write("scenes/Main.json", R"({"objects": [{"name": "Canvas", "transform": {"type": "RectTransform"},
        "components": [{"type": "Canvas"}],
        "children": [{"name": "Mouth", "transform": {"type": "RectTransform"}, "components": [
            {"type": "Image"},
            {"type": "SpriteSequencePlayer", "_sheet": "mouths/talk", "spritePerSecond": 0.25},
            {"type": "TransformFloating", "movementAmount": [4, 2], "movementSpeed": [1, 1]}]}]}]})");
    engine::ContentReport report;
    std::unique_ptr<engine::ContentPack> pack = folder.Load(report);
    ASSERT_TRUE(pack && report.Empty()) << report.Format();
    auto* talk = pack->Assets().Get<SpriteSequence>("mouths/talk");
    ASSERT_NE(talk, nullptr);
    ASSERT_EQ(talk->sprites().size(), 2u);

    // Declared after the pack and so destroyed before it: the scene is gone before the sprites and
    // sequences it points to.
    engine::HeadlessRunner runner(AnimRig::FRAME);
    engine::SceneManager::SetPack(pack.get());
    engine::SceneManager::Instance().LoadScene("Main");
    runner.Step();
    // The pack pointer is static, so it is cleared once the scene is loaded. Otherwise it would
    // outlive the pack that this test owns.
    engine::SceneManager::SetPack(nullptr);
    engine::SceneObject* mouth = runner.GetWorld().ActiveScene().Find("Canvas/Mouth");
    ASSERT_NE(mouth, nullptr);
    auto* player = mouth->GetComponent<SpriteSequencePlayer>();
    ASSERT_TRUE(engine::TypeRegistry::Instance().Methods().Invoke(*player, "Play", {}));
    runner.RunFor(0.3);
    // spritePerSecond is the number of seconds between changes, not a rate. At 0.25, one change
    // fits into 0.3 seconds and shows the second sprite; as a rate it would take four seconds to
    // get there.
    EXPECT_EQ(mouth->GetComponent<engine::Image>()->GetSprite(), talk->sprites()[1]);
    EXPECT_EQ(mouth->GetComponent<TransformFloating>()->movementAmount, engine::Vector2(4, 2));
}

// Floating on a plain transform moves its local position; on a UI rectangle its anchored position.
class FloatingOn : public testing::TestWithParam<bool> {};

// The offset on each axis stays within half its amount. An x amount of 2 around 10 gives 9 to 11,
// and a y amount of 0 must leave y at exactly 20.
TEST_P(FloatingOn, StaysWithinHalfTheAmountPerAxisKeepsDepthAndFollowsGameTime) {
    const bool rectangle = GetParam();
    AnimRig rig;
    engine::SceneObject& object = rectangle ? rig.AddRect("Cloud").Owner() : rig.runner.CreateObject("Cloud");
    // The position is set before the component is added, and the component is expected to take it
    // as the origin it drifts around.
    UiPosition::SetLocal(object.GetTransform(), {10, 20, 3});
    auto& floating = object.AddComponent<TransformFloating>();
    floating.movementAmount = {2, 0};
    floating.movementSpeed = {1.5f, 1.5f};
    // A second object with the same settings. It is always a plain one and stays around x = 0, so
    // the two are compared by their offsets from their own origins.
    auto& other = rig.runner.CreateObject("Other").AddComponent<TransformFloating>();
    other.movementAmount = {2, 0};
    other.movementSpeed = {1.5f, 1.5f};

    float low = 10, high = 10;
    int differs = 0;
    for (int frame = 0; frame < 600; ++frame) {
        rig.runner.Step();
        const engine::Vector3 at = UiPosition::Local(object.GetTransform());
        ASSERT_GE(at.x, 9.0f);
        ASSERT_LE(at.x, 11.0f);
        ASSERT_EQ(at.y, 20.0f) << "no movement along y";
        ASSERT_EQ(at.z, 3.0f) << "depth stays";
        low = std::min(low, at.x);
        high = std::max(high, at.x);
        if (std::abs((at.x - 10) - other.GetTransform().LocalPosition().x) > 1e-3f) ++differs;
    }
    EXPECT_EQ(floating.origin, engine::Vector3(10, 20, 3));
    // The range check alone would pass for an object that never moves, so a minimum of travel is
    // asked for too: 0.3 of the 2 units possible.
    EXPECT_GT(high - low, 0.3f) << "it drifts";
    // Two drifts may cross now and then, so the offsets need to differ in only more than half of
    // the 600 frames.
    EXPECT_GT(differs, 300) << "two objects drift differently";

    engine::Time::SetTimeScale(0);
    // The position to hold is taken after a first step at scale 0, so only movement while game
    // time stands still can fail the check.
    rig.runner.Step();
    const engine::Vector3 held = UiPosition::Local(object.GetTransform());
    rig.runner.RunFor(1.0);
    EXPECT_EQ(UiPosition::Local(object.GetTransform()), held) << "game time stands still";
}

INSTANTIATE_TEST_SUITE_P(Transforms, FloatingOn, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Rectangle" : "Plain"; });

}  // namespace
