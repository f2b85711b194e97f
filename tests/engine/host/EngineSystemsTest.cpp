/*
 * Checks the wiring of EngineSystems on a headless world, first without a renderer and then with
 * an offscreen one. The constructor alone sets up the services object and the screen sizes, while
 * the event system and the first drawn frame come with Step.
 */
#include "engine/host/EngineSystems.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

TEST(EngineSystemsTest, KeepsItsServicesAcrossLoadsAndAddsAnEventSystemOnlyWhenTheFirstFrameHasNone) {
    {
        HeadlessRunner runner;
        EngineSystems systems(runner.GetWorld(), nullptr);
        EXPECT_EQ(systems.Render(), nullptr);
        EXPECT_EQ(&systems.Services().GetScene(), &runner.GetWorld().PersistentScene());
        systems.Step(1.0 / 60.0);
        ASSERT_NE(EventSystem::CurrentOrNull(), nullptr);
        EXPECT_EQ(&EventSystem::CurrentOrNull()->Owner(), &systems.Services());
    }
    // The block above has ended the first runner and its systems, so the event system found from
    // here on belongs to the second world.
    HeadlessRunner second;
    SceneObject& brought = second.CreateObject("EventSystem");
    EventSystem& own = brought.AddComponent<EventSystem>();
    EngineSystems systems(second.GetWorld(), nullptr);
    systems.Step(1.0 / 60.0);
    EXPECT_EQ(EventSystem::CurrentOrNull(), &own);
    EXPECT_EQ(systems.Services().GetComponent<EventSystem>(), nullptr);
}

TEST(EngineSystemsTest, DrawsIntoTheRendererAndSizesInputAndCanvasesToIt) {
    HeadlessRunner runner;
    auto renderer = Renderer::CreateOffscreen(64, 48);
    EngineSystems systems(runner.GetWorld(), renderer.get());
    ASSERT_NE(systems.Render(), nullptr);
    // No Step has run yet: the sizes hold from construction on, and SetOutputSize below changes
    // them without a Step too.
    EXPECT_EQ(systems.Input().ScreenSize(), Vector2(64, 48));
    EXPECT_EQ(Canvas::ScreenSize(), Vector2(64, 48));
    systems.Step(1.0 / 60.0);
    EXPECT_EQ(systems.Render()->FramesDrawn(), 1);
    systems.SetOutputSize(32, 24);
    EXPECT_EQ(systems.Input().ScreenSize(), Vector2(32, 24));
}

}  // namespace
}  // namespace engine
