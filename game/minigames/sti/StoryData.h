#pragma once
// One authored story of the STI stories scene: the button that starts it, its recording (whose file
// name without folder and extension is the story's name) and whether a woman or a man tells it.
#include "engine/core/Ref.h"
#include "engine/data/MediaAsset.h"
#include "engine/widgets/Button.h"
#include "game/character/Sex.h"

namespace Crossway::Minigame::STI {

struct StoryData {
    engine::Ref<engine::Button> button;
    engine::AudioClip* audioClip = nullptr;
    Sex sex = Sex::Male;

    void Fields(engine::FieldVisitor& visitor);
};

}  // namespace Crossway::Minigame::STI
