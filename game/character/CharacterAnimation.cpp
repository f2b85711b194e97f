/*
 * Dresses and animates one puppet from the shared selections in MainCharacterController. Start
 * applies the selections for the puppet's own sex and then subscribes to that sex's events, so
 * later changes arrive through the same methods. Heads and sprite sets both end in ShowPicture,
 * which finds the part by body location, and the four clip methods end in FadeTo. Missing parts
 * are logged rather than thrown, so a half-filled layout still runs.
 */
#include "game/character/CharacterAnimation.h"

#include "engine/base/Log.h"
#include "engine/data/FieldVisitor.h"
#include "game/character/MainCharacterController.h"

namespace {
const char* const JUMP_CLIP = "Jumping";
const char* const WALK_CLIP = "Runnning";
const char* const CHEER_CLIP = "Cheer";
// Cross-fade times in seconds.
constexpr float IDLE_FADE = 0.1f;
constexpr float JUMP_FADE = 0.1f;
constexpr float WALK_FADE = 0.1f;
constexpr float CHEER_FADE = 0.3f;
}  // namespace

void CharacterAnimation::BodyLocationImage::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Location", Location);
    visitor.Field("GameImage", GameImage);
}

void CharacterAnimation::BodyLocationUnique::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Location", Location);
    visitor.Field("obj", obj);
}

// Selections made before this puppet started raised their events without it, so the stored values
// are read here and the listeners cover what comes later. A null selection is skipped, which
// leaves the picture the layout gave that part.
void CharacterAnimation::Start() {
    using Controller = MainCharacterController;
    // The listeners are bound to this puppet: once it is destroyed they are no longer called.
    if (Gender == Sex::Female) {
        if (Controller::CurrentGirlHead()) SelectCharacterHead(Controller::CurrentGirlHead());
        Controller::OnGirlHeadUpdate.AddListener(*this, [this](engine::Sprite* head) { SelectCharacterHead(head); });
        if (Controller::CurrentGirlUpperbody()) SelectCharacterSpriteSet(Controller::CurrentGirlUpperbody());
        if (Controller::CurrentGirlLowerBody()) SelectCharacterSpriteSet(Controller::CurrentGirlLowerBody());
        // The flag has no unset state, so it is applied even when false and hides a part the
        // layout left visible. A female puppet therefore needs a Torso entry in UniqueLocations,
        // or this logs a warning.
        ToggleUnique(BodyLocation::Torso, Controller::UniqueEnabled());
        // Upper and lower sets both come through this event; the locations inside the set decide
        // which parts change.
        Controller::OnGirlBodyUpdate.AddListener(*this, [this](SpriteSet* set) { SelectCharacterSpriteSet(set); });
        Controller::OnUniqueUpdate.AddListener(
            *this, [this](BodyLocation location, bool enabled) { ToggleUnique(location, enabled); });
    } else {
        if (Controller::CurrentBoyHead()) SelectCharacterHead(Controller::CurrentBoyHead());
        Controller::OnBoyHeadUpdate.AddListener(*this, [this](engine::Sprite* head) { SelectCharacterHead(head); });
        if (Controller::CurrentBoyUpperbody()) SelectCharacterSpriteSet(Controller::CurrentBoyUpperbody());
        if (Controller::CurrentBoyLowerbody()) SelectCharacterSpriteSet(Controller::CurrentBoyLowerbody());
        Controller::OnBoyBodyUpdate.AddListener(*this, [this](SpriteSet* set) { SelectCharacterSpriteSet(set); });
    }
}

// The search ends at the first entry with the location even when its GameImage is unset, so a
// second entry for that location is not tried.
void CharacterAnimation::ShowPicture(BodyLocation location, engine::Sprite* sprite) {
    for (BodyLocationImage& part : BodyLocationImages) {
        if (part.Location != location) continue;
        if (engine::Image* image = part.GameImage.Get()) {
            image->SetSprite(sprite);
        } else {
            engine::Log::Warning("CharacterAnimation on '" + Path() + "': the BodyLocationImages entry for " +
                                 engine::EnumName(location) + " has no GameImage; point it at an Image");
        }
        return;
    }
    engine::Log::Warning("CharacterAnimation on '" + Path() + "': no picture part for " + engine::EnumName(location) +
                         "; add a BodyLocationImages entry with that Location");
}

void CharacterAnimation::SelectCharacterHead(engine::Sprite* headSprite) { ShowPicture(BodyLocation::Head, headSprite); }

// Changes just the locations the set lists; the other parts keep their pictures. A null set is
// ignored without a warning.
void CharacterAnimation::SelectCharacterSpriteSet(SpriteSet* spriteSet) {
    if (!spriteSet) return;
    for (const BodyLocationSprite& sprite : spriteSet->Sprites) ShowPicture(sprite.Location, sprite.Sprite);
}

// Same first-match search as ShowPicture, but it switches a whole scene object instead of a
// picture.
void CharacterAnimation::ToggleUnique(BodyLocation location, bool enabled) {
    for (BodyLocationUnique& unique : UniqueLocations) {
        if (unique.Location != location) continue;
        if (engine::SceneObject* object = unique.obj.Get()) {
            object->SetActive(enabled);
        } else {
            engine::Log::Warning("CharacterAnimation on '" + Path() + "': the UniqueLocations entry for " +
                                 engine::EnumName(location) + " has no obj; point it at the part's scene object");
        }
        return;
    }
    engine::Log::Warning("CharacterAnimation on '" + Path() + "': no unique part for " + engine::EnumName(location) +
                         "; add a UniqueLocations entry with that Location");
}

void CharacterAnimation::FadeTo(const std::string& clip, float fadeSeconds) {
    engine::Animation* player = Animation.Get();
    if (!player) {
        engine::Log::Warning("CharacterAnimation on '" + Path() + "': Animation is not set, so the clip \"" + clip +
                             "\" cannot play; point it at the puppet's Animation");
        return;
    }
    player->CrossFade(clip, fadeSeconds);
}

// The idle clip's name comes from the layout, so puppets can idle differently; the other three
// clips need the fixed names above in the puppet's Animation.
void CharacterAnimation::Idle() { FadeTo(IdleAnimationName, IDLE_FADE); }
void CharacterAnimation::Walk() { FadeTo(WALK_CLIP, WALK_FADE); }
void CharacterAnimation::Jump() { FadeTo(JUMP_CLIP, JUMP_FADE); }
void CharacterAnimation::Cheer() { FadeTo(CHEER_CLIP, CHEER_FADE); }

// Gender has to be set before Start, which picks its events by it once.
void CharacterAnimation::Fields(engine::FieldVisitor& visitor) {
    Behaviour::Fields(visitor);
    visitor.Field("Animation", Animation);
    visitor.Field("IdleAnimationName", IdleAnimationName);
    visitor.Field("BodyLocationImages", BodyLocationImages);
    visitor.Field("UniqueLocations", UniqueLocations);
    visitor.Field("Gender", Gender);
}
