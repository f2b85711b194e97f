// The narrated event chain: the queue plays events one after another in the order they were
// started, each type once; a chaining event starts its follow-up; the last one ends the minigame.
#include <gtest/gtest.h>

#include "tests/game/minigames/uterus/UterusRig.h"

namespace uterustest {
namespace {

// Drives the event queue through the static StartUterusEvent and checks it by the text shown and
// by the manager's two lists: UterusEvents holds what has not been started yet, queuedEvents the
// playing event with those waiting behind it. Each test fills UterusEvents before Wake, then runs
// the clock to just before or just after an event's length, so a change is pinned to the moment
// the event ends. The later tests follow the effects outside the queue: zoom, the running flag,
// the egg's lock and the sperm spawner.
TEST(EventChainTest, BWaitsForAAndATriggeredTwicePlaysOnce) {
    UterusRig u;
    u.events->UterusEvents = {u.Authored(Event::Ovary, 1, "A"), u.Authored(Event::OutOfOvary, 1, "B"),
                              u.Authored(Event::EnterUterus, 1, "C")};
    u.Wake();
    EventPopupManager::StartUterusEvent(Event::Ovary);
    EventPopupManager::StartUterusEvent(Event::OutOfOvary);
    EventPopupManager::StartUterusEvent(Event::Ovary);
    EXPECT_EQ(u.Shown(), "A") << "A plays at once";
    // The two entries are A, which stays in the queue while it plays, and B. Starting an event
    // moves it out of UterusEvents, so the repeated Ovary finds no record left to queue.
    ASSERT_EQ(u.events->queuedEvents.size(), 2u) << "the second Ovary is not queued again";
    ASSERT_EQ(u.events->UterusEvents.size(), 1u);
    EXPECT_EQ(u.events->UterusEvents[0].Type, Event::EnterUterus);

    u.runner().RunFor(0.9);
    EXPECT_EQ(u.Shown(), "A") << "B waits while A plays";
    // 0.9 + 0.2 = 1.1 s, just past A's 1 s.
    u.runner().RunFor(0.2);
    EXPECT_EQ(u.Shown(), "B");
    EXPECT_EQ(u.events->queuedEvents.size(), 1u);
    u.runner().RunFor(1.1);
    EXPECT_EQ(u.Shown(), "") << "B's text is cleared when it ends";
    EXPECT_TRUE(u.events->queuedEvents.empty());
    EXPECT_EQ(u.events->UterusEvents.size(), 1u) << "C was never triggered";
}

TEST(EventChainTest, AChainingEventPlaysItsFollowUpNextAndTheLastOneEndsTheGame) {
    UterusRig u;
    // The flag is static and starts the test as true, so that the end of the chain can be seen
    // turning it off.
    Crossway::GameManager::MiniGameRunning = true;
    Record a = u.Chaining(Event::Impregnated, 1, "A", Event::Baby1);
    a.ChangeZoom = -50;
    u.events->UterusEvents = {a, u.Authored(Event::Baby1, 1, "B")};
    u.Wake();
    u.runner().Step();
    u.egg->SetEnabled(false);  // so the camera keeps the zoom the end sets
    EventPopupManager::StartUterusEvent(Event::Impregnated);
    u.runner().RunFor(1.05);
    EXPECT_EQ(u.Shown(), "B") << "the follow-up plays as A ends";
    // The size was 300 before: 300 - 50 = 250.
    EXPECT_EQ(u.egg->CameraSize, 250) << "A's zoom change is added when it ends";
    EXPECT_TRUE(Crossway::GameManager::MiniGameRunning) << "the game goes on while an event remains";
    u.runner().RunFor(1.1);
    EXPECT_FALSE(Crossway::GameManager::MiniGameRunning) << "the last event ends the minigame";
    EXPECT_TRUE(u.events->queuedEvents.empty());
    EXPECT_FLOAT_EQ(u.camera->OrthographicSize(), EventPopupManager::ZOOM_AFTER_GAME);
    // No chapter was chosen in this world: the main scene cannot load, which is logged, not thrown.
    EXPECT_TRUE(u.runner().Log().Contains(engine::LogLevel::Error, "Main Scene String not set!"));
}

TEST(EventChainTest, ASecondManagerRemovesItselfAndNotMovingEggComesTwoSecondsAfterTheStart) {
    UterusRig u;
    u.Wake();
    engine::SceneObject& copy = u.runner().CreateObject("Copy");
    // A Ref reads as null once its object is destroyed, which a plain pointer could not show.
    engine::Ref<EventPopupManager> second(&copy.AddComponent<EventPopupManager>());
    u.runner().Step();
    EXPECT_EQ(second.Get(), nullptr) << "the second manager's object is destroyed";
    EXPECT_EQ(EventPopupManager::Instance.Get(), u.events);
    u.runner().RunFor(1.9);
    EXPECT_EQ(u.rig.Count(Crossway::GameEvent::NotMovingEgg), 0);
    u.runner().RunFor(0.2);
    EXPECT_EQ(u.rig.Count(Crossway::GameEvent::NotMovingEgg), 1) << "raised once, by the one manager";
}

TEST(EventChainTest, MenstruationLocksTheEggAndSemenEntersReleasesTheSperm) {
    UterusRig u;
    engine::SceneObject& entrance = u.Wall("Barrier", {0, -200}, {100, 10});
    u.Wall("Wall", {0, -100}, {4000, 20});  // keeps the sperm from the egg
    u.semen->VaginalEntrance.Reset(entrance.GetComponent<engine::BoxCollider2D>());
    u.events->UterusEvents = {u.Chaining(Event::Menstruation, 0.5f, "M", Event::SemenEnters),
                              u.Authored(Event::SemenEnters, 6, "S")};
    u.Wake();
    u.runner().Step();
    EventPopupManager::StartUterusEvent(Event::Menstruation);
    EXPECT_TRUE(u.egg->lockedControl);
    EXPECT_TRUE(u.runner().Log().Contains(engine::LogLevel::Info, "lockset"));
    // Menstruation lasts 0.5 s, so its follow-up is already playing at 0.6 s.
    u.runner().RunFor(0.6);
    EXPECT_EQ(u.Shown(), "S");
    u.runner().Step();
    EXPECT_TRUE(entrance.IsDestroyPending() || u.semen->VaginalEntrance.Get() == nullptr)
        << "the barrier goes when spawning starts";
    // SemenEnters plays for 6 s, so it is still running at both counts: spawning stops by its own
    // 4 s limit and not because the event ended.
    u.runner().RunFor(4.2);
    const size_t spawned = u.semen->AllSemen.size();
    // 8 a second for 4 s at the full rate: 32 on average over 200 steps (binomial, sd about 5).
    EXPECT_GE(spawned, 14u);
    // Both bounds lie 18 from the mean of 32, about three and a half standard deviations, so a
    // random run rarely falls outside them.
    EXPECT_LE(spawned, 50u);
    for (const engine::Ref<Semen>& sperm : u.semen->AllSemen) {
        ASSERT_NE(sperm.Get(), nullptr);
        EXPECT_FLOAT_EQ(sperm->Speed, 20.0f) << "equal bounds give that speed";
        EXPECT_EQ(sperm->Owner().Parent(), u.semenObject);
    }
    u.runner().RunFor(1);
    EXPECT_EQ(u.semen->AllSemen.size(), spawned) << "no spawns after the 4 s";
}

}  // namespace
}  // namespace uterustest
