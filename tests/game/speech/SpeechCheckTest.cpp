// The pack's speech: the checker warns about a text that lacks a clip for a language and a voice
// it needs, naming the text, the language and the voice; and the demo pack's texts all have their
// speech, Krio first for each voice, in clips the game decodes.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/data/ContentPack.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/GameTypes.h"
#include "game/speech/TextWithSpeech.h"

namespace {

std::filesystem::path Fixture() {
    return std::filesystem::path(CROSSWAY_CONTENT_DIR).parent_path() / "tests/fixtures/speech_pack";
}

struct Expected {
    const char* text;            // the asset in assets/texts/lines.json
    const char* path;            // where the warning points
    std::vector<const char*> says;  // parts of the warning; empty: no warning at all
};

TEST(SpeechCheck, WarnsAboutEachTextMissingAVoiceItNeedsAndNamesWhatToMake) {
    RegisterGameTypes();
    engine::ContentReport report;
    ASSERT_TRUE(engine::ContentPack::Load(Fixture(), report));
    EXPECT_TRUE(report.Empty()) << "missing speech is a warning, not a problem:\n" << report.Format();

    const std::vector<Expected> table = {
        {"complete", "/assets/0/Localizations", {}},
        {"no_krio_female",
         "/assets/1/Localizations",
         {"\"texts/lines/no_krio_female\" has no speech for Krio female (", "tools/make_speech.py"}},
        {"male_only", "/assets/2/Localizations", {}},
        {"female_only_in_male_voices",
         "/assets/3/Localizations",
         {"\"texts/lines/female_only_in_male_voices\" has no speech for English female and Krio female ("}},
        {"english_only", "/assets/4/Localizations", {"\"texts/lines/english_only\" has no speech for Krio male and Krio female ("}},
    };
    std::map<std::string, const engine::ContentProblem*> byPath;
    for (const engine::ContentProblem& warning : report.Warnings()) {
        EXPECT_EQ(warning.file, "assets/texts/lines.json") << warning.message;
        EXPECT_TRUE(byPath.emplace(warning.path, &warning).second) << "two warnings at " << warning.path;
    }
    for (const Expected& expected : table) {
        const auto found = byPath.find(expected.path);
        if (expected.says.empty()) {
            EXPECT_EQ(found, byPath.end()) << expected.text << " has all its speech, yet: " << found->second->message;
            continue;
        }
        ASSERT_NE(found, byPath.end()) << expected.text << " is not reported";
        for (const char* part : expected.says) {
            EXPECT_NE(found->second->message.find(part), std::string::npos)
                << found->second->message << "\n  does not say: " << part;
        }
        byPath.erase(found);
    }
    EXPECT_TRUE(byPath.empty()) << "a warning about another text: " << byPath.begin()->second->message;
}

// One pass over the bundled pack: the checker finds no text without its speech, the first variant
// of each voice is the Krio one (the clip is chosen by sex alone and the voice starts in Krio), and
// every clip a text names decodes as the game decodes it, with sound in it.
TEST(SpeechOfTheDemoPack, EveryTextHasItsSpeechKrioFirstAndEveryClipDecodes) {
    RegisterGameTypes();
    engine::HeadlessRunner runner;
    engine::AudioSystem audio;
    ASSERT_TRUE(audio.HasDevice());
    engine::ContentReport report;
    const std::unique_ptr<engine::ContentPack> pack = engine::ContentPack::Load(CROSSWAY_CONTENT_DIR, report);
    ASSERT_TRUE(pack);
    for (const engine::ContentProblem& warning : report.Warnings()) {
        ADD_FAILURE() << warning.file << ": " << warning.path << ": " << warning.message;
    }

    std::set<const engine::AudioClip*> clips;
    size_t texts = 0;
    for (const engine::Asset* asset : pack->Assets().All()) {
        const auto* text = dynamic_cast<const TextWithSpeech*>(asset);
        if (!text) continue;
        ++texts;
        for (const Sex voice : text->VoicesNeeded()) {
            const engine::AudioClip* first = text->GetAudioClip(Language::English, voice);
            const TextWithSpeech::TextAudioLocalization* krio = nullptr;
            for (const auto& variant : text->Localizations) {
                if (variant.Language == Language::Krio && variant.Gender == voice) {
                    krio = &variant;
                    break;
                }
            }
            ASSERT_NE(krio, nullptr) << text->Name();
            EXPECT_EQ(first, krio->Audio) << text->Name() << ": the first " << engine::EnumName(voice)
                                          << " variant is not the Krio one";
        }
        for (const auto& variant : text->Localizations) {
            if (variant.Audio) clips.insert(variant.Audio);
        }
    }
    EXPECT_GT(texts, 0u);
    for (const engine::AudioClip* clip : clips) {
        try {
            Mix_Chunk* chunk = audio.Decode(clip->FullPath());
            EXPECT_GT(chunk->alen, 0u) << clip->Name();
            Mix_FreeChunk(chunk);
        } catch (const std::exception& error) {
            ADD_FAILURE() << clip->Name() << ": " << error.what();
        }
    }
}

}  // namespace
