/*
 * Sets up the scene, wires its parts to each other and offers helpers for the data a test fills
 * in. A test constructs the rig, changes the public fields it cares about, calls Wake once and
 * then steps the runner, which drives input, physics and components. The event manager and the
 * sperm manager both refer to the same egg, so its state links the three parts. Scene parts are
 * held as plain pointers into the runner's world, while the texts that event records point to
 * belong to the rig itself.
 */
#pragma once
// A uterus minigame built in code on the real physics (100 units a metre, no gravity), input and
// routines: the egg with its controller at the origin, a camera looking at it, the event manager
// with a text label, and the sperm manager with an inactive sperm template below it. Each part
// is made inactive, authored by the test and woken by Wake.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/minigames/uterus/EventPopupManager.h"
#include "game/minigames/uterus/PlayerController.h"
#include "game/minigames/uterus/Semen.h"
#include "game/minigames/uterus/SemenManager.h"
#include "game/speech/TextWithSpeech.h"
#include "tests/game/GameRig.h"

namespace uterustest {

using namespace Crossway::UterusMinigame;
using Event = UterusEventTrigger::UterusEvent;
using Record = EventPopupManager::UterusEvent;

class UterusRig {
public:
    UterusRig() {
        // The scale and gravity are set before any body exists. At 100 units a metre the egg's
        // radius of 36 is 0.36 m.
        physics.SetUnitsPerMetre(100);
        physics.SetGravity({0, 0});
        engine::SceneObject& view = runner().CreateObject("Camera");
        view.GetTransform().SetPosition({0, 0, -10});
        camera = &view.AddComponent<engine::Camera>();

        eggObject = &runner().CreateObject("Egg");
        // Switched off before the controller is added, so it does not start while its body, holder
        // and lock references are still unset.
        eggObject->SetActive(false);
        eggObject->SetTag("Player");
        eggBody = &eggObject->AddComponent<engine::Rigidbody2D>();
        eggBody->SetGravityScale(0);
        eggBody->SetMass(10);
        eggObject->AddComponent<engine::CircleCollider2D>().SetRadius(36);
        egg = &eggObject->AddComponent<PlayerController>();
        egg->CharacterBody.Reset(eggBody);
        holder = &runner().CreateObject("SpermHolder", eggObject);
        // Made at the top level and not under the egg: as a child it would move along with the egg
        // and could not be reached.
        lock = &runner().CreateObject("LockPosition");
        lock->GetTransform().SetPosition({200, 100, 0});
        egg->SpermHolder.Reset(holder);
        egg->LockPosition.Reset(lock);

        engine::SceneObject& label = runner().CreateObject("Label");
        text = &label.AddComponent<engine::Text>();
        managerObject = &runner().CreateObject("Events");
        managerObject->SetActive(false);
        events = &managerObject->AddComponent<EventPopupManager>();
        events->DescriptionText.Reset(text);
        events->PlayerController.Reset(egg);

        semenObject = &runner().CreateObject("Semen");
        semenObject->SetActive(false);
        semen = &semenObject->AddComponent<SemenManager>();
        semen->Player.Reset(egg);
        // A flat curve, so the falloff does not vary with its input.
        semen->SpawnFalloff = engine::AnimationCurve::Constant(0, 1, 1);
        engine::SceneObject& sperm = runner().CreateObject("Sperm", semenObject);
        // The template has its own switch because Wake activates its parent. Without this line the
        // template itself would come into play as one more sperm.
        sperm.SetActive(false);
        sperm.GetTransform().SetLocalPosition({0, -400, 0});
        template_ = &sperm.AddComponent<Semen>();
        auto& spermBody = sperm.AddComponent<engine::Rigidbody2D>();
        spermBody.SetGravityScale(0);
        spermBody.SetMass(1.5f);
        sperm.AddComponent<engine::CircleCollider2D>().SetRadius(8);
        template_->PhysicsBody.Reset(&spermBody);
        semen->EnemyTemplate.Reset(template_);
    }

    engine::HeadlessRunner& runner() { return rig.runner; }
    void Wake() {
        // The egg goes first, so it is already active when the two managers that refer to it wake.
        eggObject->SetActive(true);
        managerObject->SetActive(true);
        semenObject->SetActive(true);
    }

    // A text whose shown form is its name, in the rig's text language.
    TextWithSpeech* Text(const std::string& shown) {
        // Adding to the end of a deque leaves its existing elements in place, so pointers returned
        // earlier stay valid. A vector could move them.
        TextWithSpeech& made = texts.emplace_back();
        made.SetText(shown, Language::Krio);
        return &made;
    }
    Record Authored(Event type, float displayTime, const std::string& shown) {
        Record record;
        record.Type = type;
        record.Description = Text(shown);
        record.DisplayTime = displayTime;
        return record;
    }
    Record Chaining(Event type, float displayTime, const std::string& shown, Event next) {
        // Starts from the same record as Authored, so the two kinds differ only in the follow-up
        // fields.
        Record record = Authored(type, displayTime, shown);
        record.TriggersEventAfterAutomatically = true;
        record.TriggersOnFinish = next;
        return record;
    }

    // A static wall tagged as given, centred there.
    engine::SceneObject& Wall(const std::string& tag, engine::Vector2 at, engine::Vector2 size) {
        engine::SceneObject& wall = runner().CreateObject("Wall");
        wall.SetTag(tag);
        wall.GetTransform().SetPosition({at.x, at.y, 0});
        // No Rigidbody2D is added, which is what keeps the wall static.
        wall.AddComponent<engine::BoxCollider2D>().SetSize(size);
        return wall;
    }

    const std::string& Shown() const { return text->GetText(); }

    gametest::GameRig rig;
    // Built from the runner's world, so it must stay declared after rig: members are initialised
    // in the order of declaration and destroyed in reverse.
    engine::PhysicsSystem physics{rig.runner.GetWorld()};
    std::deque<TextWithSpeech> texts;
    engine::Camera* camera = nullptr;
    engine::SceneObject* eggObject = nullptr;
    engine::Rigidbody2D* eggBody = nullptr;
    PlayerController* egg = nullptr;
    engine::SceneObject* holder = nullptr;
    engine::SceneObject* lock = nullptr;
    engine::Text* text = nullptr;
    engine::SceneObject* managerObject = nullptr;
    EventPopupManager* events = nullptr;
    engine::SceneObject* semenObject = nullptr;
    SemenManager* semen = nullptr;
    // The trailing underscore is needed because template is a C++ keyword.
    Semen* template_ = nullptr;
};

}  // namespace uterustest
