#pragma once
// One choice of a Dropdown: its label and an optional picture.
#include <string>

#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"

namespace engine {

struct OptionData {
    std::string text;
    Sprite* image = nullptr;

    void Fields(FieldVisitor& visitor) {
        visitor.Field("text", text);
        visitor.Field("image", image);
    }
};

}  // namespace engine
