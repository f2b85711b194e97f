/*
 * Fades a text label with routines that resume at the end of each frame and take their progress
 * from the time left, not from the number of frames. The label's own alpha decides when a loop
 * ends, so other code that sets that alpha can end a fade early. FadeIn and FadeOut check the
 * label first, because the routines use the pointer without a test.
 */
#include "game/anim/TextFade.h"

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "game/anim/FadeProgress.h"

void TextFade::Awake() { text = GetComponent<engine::Text>(); }

bool TextFade::HasText() {
    if (text) return true;
    engine::Log::Warning("TextFade on '" + Path() + "' has no Text on its object; add one to fade it");
    return false;
}

void TextFade::FadeIn() {
    if (HasText()) StartRoutine(FadeInRoutine());
}

void TextFade::FadeOut() {
    if (HasText()) StartRoutine(FadeOutRoutine());
}

engine::Routine TextFade::FadeInRoutine() {
    const double endTime = engine::Time::GameTime() + FadeTime;
    const engine::Color transparent = EndColor.WithAlpha(0);
    // With an opaque EndColor the last pass writes alpha 1 and this test ends the routine a frame
    // later.
    while (text->Color().a < 1) {
        const float t = FadeProgress(endTime, FadeTime);
        text->SetColor(engine::Color::LerpUnclamped(transparent, EndColor, t));
        // An end colour that is not opaque never ends the loop: such a fade ends when its time is up.
        if (t >= 1 && EndColor.a < 1) co_return;
        co_await engine::EndOfFrame();
    }
}

engine::Routine TextFade::FadeOutRoutine() {
    const double endTime = engine::Time::GameTime() + FadeTime;
    const engine::Color transparent = EndColor.WithAlpha(0);
    while (text->Color().a > 0) {
        const float t = FadeProgress(endTime, FadeTime);
        // With EndColor alpha 0.8 and FadeTime 1, the label has alpha 0.6 after 0.25 s.
        text->SetColor(engine::Color::LerpUnclamped(EndColor, transparent, t));
        co_await engine::EndOfFrame();
    }
}

void TextFade::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("FadeTime", FadeTime);
    visitor.Field("EndColor", EndColor);
}
