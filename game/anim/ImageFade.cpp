/*
 * Fades an image with routines that resume at the end of each frame. A fade fixes its end time
 * when it starts and works out every colour from the time left, so uneven frames do not stretch
 * it. FadeIn and FadeOut check the image through HasImage first, because the routines use the
 * pointer without a test. With an opaque EndColor, the pass after the last colour write ends the
 * routine and clears fading.
 */
#include "game/anim/ImageFade.h"

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "game/anim/FadeProgress.h"

void ImageFade::Awake() { Image = GetComponent<engine::Image>(); }

bool ImageFade::HasImage() {
    if (Image) return true;
    engine::Log::Warning("ImageFade on '" + Path() + "' has no Image on its object; add one to fade it");
    return false;
}

void ImageFade::FadeIn() {
    if (HasImage()) StartRoutine(FadeInRoutine());
}

void ImageFade::FadeOut() {
    if (HasImage()) StartRoutine(FadeOutRoutine());
}

engine::Routine ImageFade::FadeInRoutine() {
    fading = true;
    const double endTime = engine::Time::GameTime() + FadeTime;
    const engine::Color transparent = EndColor.WithAlpha(0);
    while (true) {
        // An image that is opaque when the fade starts takes EndColor at once, without a visible
        // fade.
        if (Image->Color().a >= 1) {
            Image->SetColor(EndColor);
            fading = false;
            co_return;
        }
        // With FadeTime 2 and 0.5 s gone, 1.5 s are left and t is 1 - 1.5 / 2 = 0.25.
        const float t = FadeProgress(endTime, FadeTime);
        Image->SetColor(engine::Color::LerpUnclamped(transparent, EndColor, t));
        // An end colour that is not opaque never meets the test above: such a fade ends when its time is up.
        if (t >= 1 && EndColor.a < 1) {
            fading = false;
            co_return;
        }
        co_await engine::EndOfFrame();
    }
}

engine::Routine ImageFade::FadeOutRoutine() {
    fading = true;
    const double endTime = engine::Time::GameTime() + FadeTime;
    const engine::Color transparent = EndColor.WithAlpha(0);
    while (true) {
        if (Image->Color().a <= 0) {
            Image->SetColor(transparent);
            fading = false;
            co_return;
        }
        const float t = FadeProgress(endTime, FadeTime);
        // The blend starts from EndColor, whatever colour the image shows now.
        Image->SetColor(engine::Color::LerpUnclamped(EndColor, transparent, t));
        co_await engine::EndOfFrame();
    }
}

void ImageFade::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("FadeTime", FadeTime);
    visitor.Field("EndColor", EndColor);
}
