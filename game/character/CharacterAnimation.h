#pragma once
// One cut-out puppet: maps body locations to its picture parts, applies the player's current
// selections when it starts and whenever they change, shows or hides its unique parts, and plays
// its idle, walk, jump and cheer clips by cross-fade.
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/character/BodyLocation.h"
#include "game/character/Sex.h"
#include "game/character/SpriteSet.h"

class CharacterAnimation : public engine::Behaviour {
public:
    struct BodyLocationImage {
        BodyLocation Location = BodyLocation::Head;
        engine::Ref<engine::Image> GameImage;
        void Fields(engine::FieldVisitor& visitor);
    };
    struct BodyLocationUnique {
        BodyLocation Location = BodyLocation::Head;
        engine::Ref<engine::SceneObject> obj;
        void Fields(engine::FieldVisitor& visitor);
    };

    engine::Ref<engine::Animation> Animation;
    std::string IdleAnimationName;
    std::vector<BodyLocationImage> BodyLocationImages;
    std::vector<BodyLocationUnique> UniqueLocations;
    ::Sex Gender = ::Sex::Male;

    // The first part at each location shows the picture. A location without a part, a missing unique
    // part and an unset Animation are warned about and change nothing.
    void SelectCharacterHead(engine::Sprite* headSprite);
    void SelectCharacterSpriteSet(SpriteSet* spriteSet);
    void ToggleUnique(BodyLocation location, bool enabled);
    void Idle();
    void Walk();
    void Jump();
    void Cheer();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    // The first picture part at the location shows the sprite; a missing part is warned about.
    void ShowPicture(BodyLocation location, engine::Sprite* sprite);
    void FadeTo(const std::string& clip, float fadeSeconds);
};
