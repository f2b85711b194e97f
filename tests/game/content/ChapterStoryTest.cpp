// The demo chapter's story as a player meets it: which dilemmas a boy or a girl can reach from the
// start through the answers' TriggersDilemma and OpensContent, that every place on the map has its
// share of them, that every topic the chapter teaches has one, and that every line is written in
// both languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentReport.h"
#include "engine/data/EnumInfo.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/GameTypes.h"
#include "game/core/Dilemma.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/TopicInformation.h"
#include "game/speech/TextWithSpeech.h"

namespace {

using Crossway::Dilemma;
using Crossway::DilemmaChoice;
using Crossway::GameValueType;
using Crossway::LocationType;

// The places with an icon on the map. The community centre's icon always opens the centre's own
// screen, so a dilemma asked there is met only when an answer opens it.
const LocationType MAP_PLACES[] = {LocationType::Home,   LocationType::School, LocationType::Hospital,
                                   LocationType::Neighbourhood, LocationType::Market, LocationType::Church,
                                   LocationType::Mosque, LocationType::CommunityCenter};

bool OfferedTo(const Dilemma& dilemma, Sex sex) {
    return sex == Sex::Female ? dilemma.FemaleAppropiate : dilemma.MaleAppropiate;
}

bool TheMapOffers(const Dilemma& dilemma, Sex sex) {
    return OfferedTo(dilemma, sex) && dilemma.Location != LocationType::CommunityCenter;
}

// The dilemmas a player of that sex can meet: those the map offers from the start, those an answer
// of a met dilemma brings into the pool (when the map offers them), and those an answer opens.
std::set<const Dilemma*> Met(const Crossway::DilemmaDatabase& database, Sex sex) {
    std::set<const Dilemma*> met;
    std::vector<const Dilemma*> next;
    auto meet = [&](const Dilemma* dilemma) {
        if (dilemma && met.insert(dilemma).second) next.push_back(dilemma);
    };
    for (const Dilemma* dilemma : database.AllDilemmas) {
        if (dilemma->AvailableFromStart && TheMapOffers(*dilemma, sex)) meet(dilemma);
    }
    while (!next.empty()) {
        const Dilemma* dilemma = next.back();
        next.pop_back();
        for (const DilemmaChoice* choice : {&dilemma->FirstChoice, &dilemma->SecondChoice}) {
            if (const Dilemma* triggered = choice->TriggersDilemma; triggered && TheMapOffers(*triggered, sex)) {
                meet(triggered);
            }
            meet(dynamic_cast<const Dilemma*>(choice->OpensContent));
        }
    }
    return met;
}

class ChapterStory : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        engine::ContentReport report;
        assets = engine::AssetDatabase::Load(std::filesystem::path(CROSSWAY_CONTENT_DIR), report);
        ASSERT_TRUE(assets);
        database = assets->Get<Crossway::DilemmaDatabase>("dilemmas/database");
        const std::set<const Dilemma*> boy = Met(*database, Sex::Male);
        const std::set<const Dilemma*> girl = Met(*database, Sex::Female);
        met = boy;
        met.insert(girl.begin(), girl.end());
    }

    engine::HeadlessRunner runner;
    std::unique_ptr<engine::AssetDatabase> assets;
    Crossway::DilemmaDatabase* database = nullptr;
    std::set<const Dilemma*> met;  // by a boy or by a girl
};

TEST_F(ChapterStory, EveryDilemmaCanBeMetAndEveryPlaceOnTheMapAsksAtLeastThree) {
    std::map<LocationType, int> perPlace;
    for (const Dilemma* dilemma : database->AllDilemmas) {
        if (met.count(dilemma)) {
            ++perPlace[dilemma->Location];
        } else if (dilemma->Location == LocationType::CommunityCenter) {
            ADD_FAILURE() << dilemma->Name() << " is asked at the community centre, whose icon opens the centre's "
                          << "screen: name it in the OpensContent of an answer a player can give";
        } else {
            ADD_FAILURE() << dilemma->Name() << " is never met: no answer of a dilemma a boy or girl meets brings it in";
        }
    }
    for (LocationType place : MAP_PLACES) {
        EXPECT_GE(perPlace[place], 3) << engine::EnumName(place);
    }
}

TEST_F(ChapterStory, EveryTopicOfTheChapterHasADilemma) {
    // The three scored values are the everyday topics: an answer that moves one by 10 is about it.
    const struct {
        const char* topic;
        GameValueType value;
    } everyday[] = {{"friendship", GameValueType::Friends},
                    {"family duties", GameValueType::Family},
                    {"school", GameValueType::Education}};
    for (const auto& row : everyday) {
        int dilemmas = 0;
        for (const Dilemma* dilemma : met) {
            bool about = false;
            for (const DilemmaChoice* choice : {&dilemma->FirstChoice, &dilemma->SecondChoice}) {
                for (const DilemmaChoice::AffectedValue& change : choice->AffectedValues) {
                    about = about || (change.ValueType == row.value && (change.Value >= 10 || change.Value <= -10));
                }
            }
            dilemmas += about;
        }
        EXPECT_GE(dilemmas, 3) << row.topic;
    }
    // The health topics have their information text, which a met dilemma links.
    const struct {
        const char* topic;
        const char* information;
    } health[] = {{"hygiene and hand washing", "topics/handwashing"},
                  {"menstruation", "topics/periods"},
                  {"puberty", "topics/growing_up"},
                  {"safe and unsafe touch", "topics/touch"},
                  {"sexually transmitted infections", "topics/stis"},
                  {"asking a trusted adult", "topics/trusted_adult"}};
    for (const auto& row : health) {
        SCOPED_TRACE(row.topic);
        const TopicInformation* information = assets->Get<TopicInformation>(row.information);
        int dilemmas = 0;
        for (const Dilemma* dilemma : met) dilemmas += dilemma->TopicInformation == information;
        EXPECT_GE(dilemmas, 1) << "no dilemma a player meets links " << row.information;
    }
}

TEST_F(ChapterStory, PubertyIsToldToBoysAndToGirls) {
    for (Sex sex : {Sex::Male, Sex::Female}) {
        const std::set<const Dilemma*> mine = Met(*database, sex);
        int aboutGrowingUp = 0;
        for (const Dilemma* dilemma : mine) {
            aboutGrowingUp += dilemma->TopicInformation == assets->Get<TopicInformation>("topics/growing_up") ||
                              dilemma->TopicInformation == assets->Get<TopicInformation>("topics/periods");
        }
        EXPECT_GE(aboutGrowingUp, 2) << engine::EnumName(sex);
    }
}

// Every spoken line of the dilemmas and topics: an English and a Krio variant for each voice it is
// meant for, the Krio one translated, not the English words copied.
TEST_F(ChapterStory, EveryLineIsWrittenInEnglishAndInKrio) {
    int lines = 0;
    for (engine::Asset* asset : assets->All()) {
        auto* text = dynamic_cast<TextWithSpeech*>(asset);
        if (!text) continue;
        const std::string& name = text->Name();
        if (name.rfind("texts/dilemmas/", 0) != 0 && name.rfind("texts/topics/", 0) != 0) continue;
        SCOPED_TRACE(name);
        ++lines;
        std::map<Language, std::set<Sex>> voices;
        for (const TextWithSpeech::TextAudioLocalization& variant : text->Localizations) {
            voices[variant.Language].insert(variant.Gender);
            if (variant.Language == Language::English) {
                EXPECT_EQ(variant.Text, text->Text) << "the English words are the text's own";
            } else {
                EXPECT_FALSE(variant.Text.empty());
                EXPECT_NE(variant.Text, text->Text) << "the Krio words are the English ones";
            }
        }
        // A text meant for one sex is voiced in that sex only.
        const std::set<Sex> sexes = text->MaleOnly     ? std::set<Sex>{Sex::Male}
                                    : text->FemaleOnly ? std::set<Sex>{Sex::Female}
                                                       : std::set<Sex>{Sex::Male, Sex::Female};
        EXPECT_EQ(voices[Language::English], sexes);
        EXPECT_EQ(voices[Language::Krio], sexes);
    }
    EXPECT_GT(lines, 0) << "no dilemma or topic texts were loaded";
}

}  // namespace
