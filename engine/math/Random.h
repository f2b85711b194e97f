#pragma once
// The game's random numbers: a static facade over three process-wide RandomSources.
//  - The decoration source (the facade's own calls, Source()) serves whatever may draw any number
//    of times a play: particles, wiggles, bounces, floating, sound variants.
//  - The decisions source (Decisions()) serves only the draws that decide what the player is
//    offered or shown as content: dilemma offers, follow-ups, tutorial page picks. Nothing that runs
//    per frame draws from it, so with a fixed seed a play gets the same decisions however many
//    frames ran in between (in a window, headless, with or without screenshots).
//  - The draws source (Draws()) serves draws made once a run that must not move the decisions, such
//    as the questions a questionnaire picks: adding one changes no offer.
// InitState(seed) seeds all three; unseeded they start from std::random_device. Not thread-safe (main
// thread only). Ids that must stay unique even under a fixed seed use Guid::NewGuid instead.
#include <cstdint>
#include <vector>

#include "engine/math/RandomSource.h"
#include "engine/math/Vector2.h"

namespace engine {

class Random {
public:
    // Reseeds the three process-wide sources: the same seed gives the same draws on each, and the
    // sources give different sequences.
    static void InitState(std::uint32_t seed);
    // 0..1 inclusive.
    static float Value() { return Source().Value(); }
    // min..max inclusive.
    static float Range(float min, float max) { return Source().Range(min, max); }
    // min inclusive, max exclusive; min when max <= min.
    static int Range(int min, int max) { return Source().Range(min, max); }
    static Vector2 InsideUnitCircle() { return Source().InsideUnitCircle(); }
    static Vector2 OnUnitCircle() { return Source().OnUnitCircle(); }
    template <class T>
    static void Shuffle(std::vector<T>& items) {
        Source().Shuffle(items);
    }

    // The decoration source, the one the calls above draw from.
    static RandomSource& Source();
    // The source of game decisions (see the top of this file).
    static RandomSource& Decisions();
    // The source of once-a-run draws kept apart from the decisions (see the top of this file).
    static RandomSource& Draws();

    Random() = delete;
};

}  // namespace engine
