#pragma once
// The narrated event chain of the uterus minigame. Events are authored in UterusEvents; starting
// one takes it out of that list and plays it after the ones started before it (queuedEvents, in
// start order): its clip on the egg, its text shown and spoken, its zoom change and its follow-up.
// When an event that chains to nothing ends with every event started, the minigame ends: the main
// scene loads and the map opens. One instance per scene (Instance); a second one destroys its
// object. Waits are game time.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/minigames/uterus/UterusEventTrigger.h"

class TextWithSpeech;

namespace engine {
class Text;
}

namespace Crossway::UterusMinigame {

class PlayerController;

class EventPopupManager : public engine::Behaviour {
public:
    // Seconds after the manager starts when NotMovingEgg is raised on the game-wide channel.
    static constexpr double NOT_MOVING_EGG_DELAY = 2.0;
    // What SemenEnters releases: sperm per second at the full rate, and for how many seconds.
    static constexpr float SEMEN_RATE = 8;
    static constexpr float SEMEN_DURATION = 4;
    // The main camera's zoom once the minigame has ended.
    static constexpr float ZOOM_AFTER_GAME = 10;

    // One authored event. Two records are equal when all their fields are.
    struct UterusEvent {
        UterusEventTrigger::UterusEvent Type = UterusEventTrigger::UterusEvent::Ovary;
        TextWithSpeech* Description = nullptr;
        // Seconds the text stays after its speech has ended.
        float DisplayTime = 0;
        // Authored; the playback does not read it.
        float StartDelay = 0;
        // A clip queued on the egg's animation player; empty for none.
        std::string TriggersPlayerAnimation;
        bool TriggersEventAfterAutomatically = false;
        UterusEventTrigger::UterusEvent TriggersOnFinish = UterusEventTrigger::UterusEvent::Ovary;
        // Added to the egg controller's CameraSize when the event ends; 0 for none.
        int ChangeZoom = 0;

        bool operator==(const UterusEvent&) const = default;
        void Fields(engine::FieldVisitor& visitor);
    };

    static engine::Ref<EventPopupManager> Instance;

    engine::Ref<engine::Text> DescriptionText;
    // The events not yet started.
    std::vector<UterusEvent> UterusEvents;
    engine::Ref<Crossway::UterusMinigame::PlayerController> PlayerController;
    // Started and not yet finished, in start order.
    std::vector<UterusEvent> queuedEvents;

    // Starts the first authored event of that type; a type not (or no longer) authored is ignored.
    // Nothing happens without an instance.
    static void StartUterusEvent(UterusEventTrigger::UterusEvent eventType);
    // Plays one event after those queued before it (see the top of this file).
    engine::Routine PlayEvent(UterusEvent uterusEvent);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine RaiseNotMovingEgg();
    void EndMinigame();

    bool duplicate_ = false;
};

}  // namespace Crossway::UterusMinigame
