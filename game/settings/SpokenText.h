#pragma once
// Shows a text with speech on the Text of its own object, in the current text language: when it is
// enabled and again in the frame after Localization::TextLanguage changes, so a label that is on
// screen follows the settings at once. Without a text it shows what it was authored with.
#include "engine/core/Behaviour.h"
#include "game/speech/Language.h"

class TextWithSpeech;

namespace Crossway::UI {

class SpokenText : public engine::Behaviour {
public:
    TextWithSpeech* _text = nullptr;

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show();
    ::Language shown_ = ::Language::Krio;
};

}  // namespace Crossway::UI
