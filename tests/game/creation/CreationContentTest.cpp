/*
 * Checks the bundled creation content in two ways. The first test loads the whole bundled content
 * and follows the references from the handwashing video through the flow it opens to the dilemmas
 * behind it, then checks which body parts the puppet outfits cover. The second loads only the
 * video screen into a scene, plays the bundled clip through a story built in the test, and presses
 * Skip to see that the requirement is completed and the map opens. Both register their types
 * before loading, and the second needs the rig's canvas active and one frame run before the video
 * manager is used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/animation/AnimationTypes.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPack.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoTypes.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/WidgetTypes.h"
#include "game/character/CharacterTypes.h"
#include "game/character/CreationTypes.h"
#include "game/character/SpriteSet.h"
#include "game/core/ContentTypes.h"
#include "game/core/Dilemma.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/LearningFlow.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/core/VideoEvent.h"
#include "game/screens/ScreenTypes.h"
#include "game/screens/VideoManager.h"
#include "game/speech/SoundTypes.h"
#include "tests/game/ContentSubset.h"
#include "tests/game/creation/CreationRig.h"

namespace creationtest {
namespace {

// Matches only at the start of the path, because rfind with position 0 cannot look further along.
// So "assets/videos/a.json" counts, while "old/assets/videos/a.json" does not.
bool Mine(const std::string& file) {
    for (const char* folder : {"assets/videos/", "assets/flows/", "assets/puppets/", "assets/anim/puppets/"}) {
        if (file.rfind(folder, 0) == 0) return true;
    }
    return false;
}

// The bundled story video, what follows it, and the puppet outfits, as the asset loader reads them.
TEST(CreationContentTest, TheStoryVideoLeadsToTwoPlacesAndEveryOutfitCoversItsParts) {
    RegisterContentTypes();
    RegisterCharacterTypes();
    engine::RegisterAnimationTypes();
    engine::ContentReport report;
    auto assets = engine::AssetDatabase::Load(gametest::ContentSubset::BundledContent(), report);
    // The load covers all the bundled content, but only problems in the folders that Mine accepts
    // fail this test. Problems reported for other files are passed over here.
    for (const auto& problem : report.Problems()) EXPECT_FALSE(Mine(problem.file)) << problem.file << ": " << problem.message;

    auto& video = *assets->Get<Crossway::VideoEvent>("videos/handwashing");
    ASSERT_NE(video.Video, nullptr);
    // The limit is 500 * 1024 = 512000 bytes, and a file of exactly that size already fails.
    EXPECT_LT(fs::file_size(video.Video->FullPath()), 500u * 1024) << "the story video stays small";
    ASSERT_NE(video.completesRequirement, nullptr);
    // The cast gives null both when nothing follows the video and when something other than a
    // learning flow does, so the assertion below catches either case before the options are read.
    auto* flow = dynamic_cast<Crossway::LearningFlow*>(video.OpensAfter);
    ASSERT_NE(flow, nullptr);
    ASSERT_EQ(flow->LearningLocationOptions.size(), 2u);
    // A set keeps one copy of each place. Two options leading to the same location would leave one
    // element, and the size check after the loop would fail even though there are two options.
    std::set<Crossway::LocationType> places;
    for (const auto& option : flow->LearningLocationOptions) {
        places.insert(option.Location);
        EXPECT_NE(option.Location, video.Location) << "the map skips the place the player stands at";
        auto* dilemma = dynamic_cast<Crossway::Dilemma*>(option.LocationOpen);
        ASSERT_NE(dilemma, nullptr);
        EXPECT_EQ(dilemma->Location, option.Location);
    }
    EXPECT_EQ(places.size(), 2u);

    const std::set<BodyLocation> upper{BodyLocation::Torso, BodyLocation::UpperRightArm, BodyLocation::UpperLeftArm,
                                       BodyLocation::LowerRgtArm, BodyLocation::LowerLftArm};
    const std::set<BodyLocation> lower{BodyLocation::Waist, BodyLocation::ThighLft, BodyLocation::ThighRgt,
                                       BodyLocation::LegLft, BodyLocation::LegRgt};
    for (const char* sex : {"boy", "girl"}) {
        for (const char* part : {"upper", "lower"}) {
            // The three loops build eight names, from "puppets/boy_upper_1" to
            // "puppets/girl_lower_2".
            for (int i = 1; i <= 2; ++i) {
                const std::string name = std::string("puppets/") + sex + "_" + part + "_" + std::to_string(i);
                std::set<BodyLocation> covered;
                for (const BodyLocationSprite& sprite : assets->Get<SpriteSet>(name)->Sprites) {
                    EXPECT_NE(sprite.Sprite, nullptr) << name;
                    covered.insert(sprite.Location);
                }
                // The sets must be equal, so a missing body part fails and so does an extra one,
                // such as a waist sprite in an upper outfit. Two sprites for the same part
                // collapse into one entry and still pass.
                EXPECT_EQ(covered, std::string(part) == "upper" ? upper : lower) << name;
            }
        }
    }
}

// The bundled video screen on a 1280 x 720 canvas playing the bundled story: laid out readably,
// and its Skip button ends the video the way its natural end does.
TEST(CreationContentTest, TheVideoScreenPlaysTheStoryAndSkipsToTheMap) {
    engine::RegisterUiTypes();
    engine::RegisterWidgetTypes();
    engine::RegisterVideoTypes();
    RegisterScreenTypes();
    RegisterCreationTypes();
    RegisterSoundTypes();
    Rig rig;
    const fs::path content = gametest::ContentSubset::BundledContent();
    engine::ContentReport report;
    auto loaded = gametest::ContentSubset(rig.runner.Platform().AppDataPath() / "pack", "Video")
                      .Template("screens/video_screen")
                      .Template("ui/button")
                      .Load(report);
    ASSERT_TRUE(loaded && report.Empty()) << report.Format();

    engine::SceneObject& ui = rig.runner.CreateObject("UI");
    ui.ReplaceTransform<engine::RectTransform>();
    ui.AddComponent<engine::Canvas>().SetReferenceResolution({1280, 720});
    engine::Instantiate(*loaded->FindTemplate("screens/video_screen"), &ui);
    rig.canvas->SetActive(true);
    rig.runner.Step();
    EXPECT_EQ(rig.runner.Log().Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(rig.runner.Log().Count(engine::LogLevel::Error), 0);
    ASSERT_TRUE(VideoManager::Instance);

    // The clip, flow and requirement are built here because the pack holds only the screen and
    // button templates. Only the clip's file comes from the bundled content.
    engine::VideoClip clip;
    clip.SetIdentity("video/handwashing.webm", "VideoClip");
    clip.SetFullPath(content / "video/handwashing.webm");
    QuestionnaireRequirement watched;
    Crossway::LearningFlow flow;
    flow.SetIdentity("flows/after_video", "LearningFlow");
    Crossway::VideoEvent story;
    story.SetIdentity("videos/handwashing", "VideoEvent");
    story.Video = &clip;
    story.OpensAfter = &flow;
    story.completesRequirement = &watched;
    VideoManager::PlayVideo(&story);
    ASSERT_TRUE(VideoManager::IsVideoPlaying());
    EXPECT_GT(VideoManager::Instance->VideoPlayer->Duration(), 10) << "the story is spoken in full";

    engine::SceneObject& skip = *ui.Find("VideoScreen/Holder/Skip");
    engine::SceneObject& frame = *ui.Find("VideoScreen/Holder/Video");
    // Screen pixels per canvas unit. On a screen 1920 wide this is 1.5, so a button 72 pixels high
    // counts as 48 units.
    const float unit = engine::Canvas::ScreenSize().x / 1280.0f;
    const auto s = dynamic_cast<engine::RectTransform&>(skip.GetTransform()).ScreenCorners();
    const auto f = dynamic_cast<engine::RectTransform&>(frame.GetTransform()).ScreenCorners();
    // Corner 0 is used as the bottom left and corner 2 as the top right, with y growing upwards.
    // The 0.01 absorbs rounding in the division.
    EXPECT_GE((s[2].y - s[0].y) / unit, 48 - 0.01f);
    EXPECT_GE(s[0].y, 0);
    EXPECT_LE(s[2].y, f[0].y) << "the button sits below the picture";
    for (const engine::Text* text : ui.GetComponentsInChildren<engine::Text>(true)) EXPECT_GE(text->FontSize(), 24) << text->Path();

    // Skipping after 2 and waiting at most 0.2 more stays far below the duration of over 10
    // checked above, so the map can only have opened because of the button, not because the video
    // ran out.
    rig.runner.RunFor(2);
    skip.GetComponent<engine::Button>()->Press();
    ASSERT_TRUE(rig.runner.RunUntil([&] { return rig.map->IsOpen(); }, 0.2));
    EXPECT_TRUE(watched.hasBeenCompleted);
    EXPECT_FALSE(ui.Find("VideoScreen/Holder")->ActiveSelf());
}

}  // namespace
}  // namespace creationtest
