#pragma once
// How far a fade of fadeTime game seconds that ends at endTime has come, 0..1; a fade of no length
// is done at once. Shared by the image and text fades.
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

inline float FadeProgress(double endTime, float fadeTime) {
    if (!(fadeTime > 0)) return 1.0f;
    return engine::Mathf::Clamp01(static_cast<float>(1.0 - (endTime - engine::Time::GameTime()) / fadeTime));
}
