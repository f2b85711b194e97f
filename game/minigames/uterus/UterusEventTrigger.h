#pragma once
// A trigger area of the uterus minigame: when a collider tagged "Player" (the egg) enters it, the
// event manager starts the area's event (each event plays at most once).
#include "engine/core/Behaviour.h"
#include "engine/data/EnumInfo.h"
#include "engine/physics/ICollisionHandler2D.h"

namespace Crossway::UterusMinigame {

class UterusEventTrigger : public engine::Behaviour, public engine::ICollisionHandler2D {
public:
    ENGINE_NESTED_ENUM(UterusEvent, Ovary = 0, OutOfOvary = 1, EnterUterus = 2, Menstruation = 3, SemenEnters = 4,
                       Impregnated = 5, Baby1 = 6, Baby2 = 7, Baby3 = 8, Baby4 = 9, Baby5 = 10, Baby6 = 11)

    UterusEvent Event = UterusEvent::Ovary;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace Crossway::UterusMinigame
