#pragma once
// The guide the player chose: pops up over the screens with a speech bubble when a game event has
// one of its tutorial messages, queues the messages that arrive while it shows, speaks each line
// (the line stays for its speech's length plus DisplayTime real seconds, not counting the time the
// game is paused, AudioController::Paused, which holds its speech too) and stands at one of three
// anchors: placed there at once when it pops up, walking there over MOVE_SECONDS of game time when
// it is already shown. A message that locks other interaction fades the tint in, and the tint
// catches every tap until the message ends. After a GuidingCharacterHelp message the guide stays up,
// blinking and clickable, until the next CloseDilemma. A line never starts while the audio
// service's speech channel sounds, the game is paused or the info window is open (the window
// speaks its own pages).
// The anchor of a message with several is drawn from the decoration stream, the line of a
// SelectOneAtRandom message from the decisions stream (engine::Random). One registered instance,
// set up in Awake; it raises CharacterCreated in Start. Not kept across scene loads.
#include <deque>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "game/anim/ImageFade.h"
#include "game/core/GameEvent.h"
#include "game/core/GuideAnchorPos.h"
#include "game/speech/Language.h"

class TextWithSpeech;
namespace Crossway {
class TutorialMessage;
}

class GuidingCharacter : public engine::Behaviour {
public:
    static constexpr float MOVE_SECONDS = 3;

    static engine::Ref<GuidingCharacter> Instance;

    // Clickable only while a help message shows; its click action is authored.
    engine::Ref<engine::Button> Button;
    // Its default clip is the blinking shown with a help message.
    engine::Ref<engine::Animation> Animation;
    // The messages still available; a message that is not Recurring leaves the list when it starts.
    std::vector<Crossway::TutorialMessage*> TutorialMessages;
    // Shows the chosen guide's picture; its authored picture until a guide is chosen.
    engine::Ref<engine::Image> GuidingCharacterImage;
    engine::Ref<ImageFade> BackgroundTintImage;
    engine::Ref<engine::Text> Text;
    // Optional: the speech bubble around Text, shown only while it holds a line (not while the
    // guide waits for another voice to end).
    engine::Ref<engine::SceneObject> Bubble;
    // Everything visible of the guide: active exactly while it is shown.
    engine::Ref<engine::SceneObject> Holder;
    // Played where the guide stands when it pops up and when it closes; keep it outside Holder.
    engine::Ref<engine::ParticleSystem> PuffParticles;
    // Real seconds a line stays after its speech has ended (paused time not counted).
    float DisplayTime = 4;
    // The trigger of the message started last; never reset.
    Crossway::GameEvent CurrentEvent = Crossway::GameEvent::SelectGuardian;
    engine::Ref<engine::RectTransform> CharacterPositionHolder;
    engine::Ref<engine::RectTransform> LeftAnchorPos;
    engine::Ref<engine::RectTransform> RightAnchorPos;
    engine::Ref<engine::RectTransform> MiddleAnchorPos;
    // Messages waiting while another one shows, first in first out.
    std::deque<Crossway::TutorialMessage*> MessageQueue;

    // Listens to GameManager::OnGameEvent; the message routine also calls it for NotClickedTerms.
    void HandleGameEvent(Crossway::GameEvent gameEvent);
    // Hides the guide, with the puff and the pop-up sound, whether or not it was shown.
    void Close();
    // Stops the blinking and shows the blinking clip's first frame (the guide's resting pose).
    void StopBlinking();
    // The messages that tell the player how to use the map, stale once a dilemma has opened.
    static bool AboutTheMap(Crossway::GameEvent trigger);
    // Writes the bubble's line; an empty line hides the bubble.
    void ShowLine(const std::string& line);
    // Shows the line's text in the text language and speaks it in the guide's voice. Returns the
    // seconds of its default clip (0 without one), whether or not the speech started.
    float PlayLine(TextWithSpeech* textWithSpeech);
    // Starts the next queued message, or closes the guide when none waits.
    void ShowNextOrClose();

    engine::Routine DisplayMessageRoutine(Crossway::TutorialMessage* tutorial);
    // Moves rect's pivot to the anchor's over MOVE_SECONDS of game time (at once when instantly),
    // covering the fraction of the remaining way that the elapsed time is of the move each frame.
    engine::Routine MoveCharacterToAnchorPos(engine::RectTransform* rect, GuideAnchorPos endPos, bool instantly);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    // Keeps the picture and bubble out of sight while a minigame runs; no new line starts meanwhile.
    // It also shows the line on screen again in the new words' language when the settings change it.
    void Update() override;

private:
    TextWithSpeech* shownLine_ = nullptr;
    // The message on show stops after the line it speaks; a line still waiting for another voice
    // to end is not begun.
    bool endAfterLine_ = false;
    // The message on show.
    engine::RoutineHandle display_;
    ::Language shownLanguage_ = ::Language::Krio;

    // The tint catches taps exactly while a locking message shows; a new fade replaces one still running.
    void SetTintLock(bool locked);
    // The button is hit by taps only while clickable, so a guide that is not clickable lets taps through.
    void SetClickable(bool clickable);
    void PlayPuff();
    // Whether the character creation screen is in a loaded scene with its terms box not ticked.
    bool TermsLeftUnticked() const;
    engine::Vector2 TargetOf(engine::RectTransform& rect, GuideAnchorPos endPos) const;

    bool registered_ = false;
};
