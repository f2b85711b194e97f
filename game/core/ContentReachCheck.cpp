/*
 * Warns about content assets that ContentLinks could not reach, grouped so that one warning covers
 * a whole chain. CheckPack collects the unreached assets, keeps the links that start from them,
 * and picks as heads those that no other unreached asset refers to. From each head it follows the
 * links and counts what lies behind it. The warning goes to the head alone, with a hint from
 * WHERE_USED chosen by its type name.
 */
#include "game/core/ContentReachCheck.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/PackCheck.h"
#include "game/core/ContentLinks.h"

namespace Crossway {
namespace {

// Where an asset of a kind is usually referred to from, for the warning's fix.
const std::map<std::string, std::string, std::less<>> WHERE_USED = {
    {"Dilemma", "list it in the AllDilemmas of the dilemma database a chapter's GameManager plays"},
    {"TextWithSpeech", "name it in the field that shows it (a dilemma's dilemmaDescriptionText, a choice's "
                       "choiceTextWithSpeech, ...) or list it in the text catalogue's TextsWithSpeech"},
    {"Quiz", "list it in the AllQuizzes of the dilemma database"},
    {"VideoEvent", "name it in a choice's OpensContent, a flow option's LocationOpen or a video's OpensAfter"},
    {"LearningFlow", "name it in a choice's OpensContent, a flow option's LocationOpen or a video's OpensAfter"},
    {"GenericGameScreen", "name it in a map icon's ForceOpens or in a field that opens content"},
    {"TopicInformation", "name it in a dilemma's TopicInformation"},
    {"TutorialMessage", "list it in the guiding character's or the info window's messages"},
    {"QuestionnaireRequirement",
     "name it in the questionnaire set's requirements and in the content that completes it"},
};

}  // namespace

void ContentReachCheck::CheckPack(const engine::PackCheckContext& context) {
    const ContentLinks links(context);
    std::vector<const engine::Asset*> unreached;
    for (const engine::Asset* asset : links.Assets()) {
        if (!links.Reached(*asset)) unreached.push_back(asset);
    }
    // The set is for lookup only. It is ordered by address, so the loops below run over the
    // vector, which keeps the warnings in load order.
    const std::set<const engine::Asset*> lost(unreached.begin(), unreached.end());
    std::multimap<const engine::Asset*, const engine::Asset*> next;
    std::set<const engine::Asset*> referred;  // by another unreached asset
    for (const ContentLinks::Link& link : links.All()) {
        // A link from an asset to itself is dropped. Otherwise an asset that refers only to itself
        // would count as referred to and lose its place among the first heads.
        if (!link.from || !lost.count(link.from) || link.from == link.to) continue;
        next.emplace(link.from, link.to);
        referred.insert(link.to);
    }

    // Heads first: what nothing refers to; then one asset of each ring of assets that refer only to
    // each other, in load order.
    std::vector<const engine::Asset*> heads;
    for (const engine::Asset* asset : unreached) {
        if (!referred.count(asset)) heads.push_back(asset);
    }
    // Most of these were already counted behind a head from the first group and are skipped below.
    // Those still uncounted then become heads themselves.
    for (const engine::Asset* asset : unreached) {
        if (referred.count(asset)) heads.push_back(asset);
    }
    // Shared by all heads, so an asset that two heads lead to is counted for the earlier one only.
    std::set<const engine::Asset*> counted;
    for (const engine::Asset* head : heads) {
        if (counted.count(head)) continue;
        size_t behind = 0;
        std::vector<const engine::Asset*> todo{head};
        while (!todo.empty()) {
            const engine::Asset* asset = todo.back();
            todo.pop_back();
            if (!counted.insert(asset).second) continue;
            // The head is not counted behind itself. For unreached assets A, B and C, where A
            // refers to B and B to C, A's warning says "nor the 2 assets", and B and C get none.
            if (asset != head) ++behind;
            const auto [begin, end] = next.equal_range(asset);
            for (auto it = begin; it != end; ++it) todo.push_back(it->second);
        }
        std::string message = "no scene or template reaches the " + head->TypeName() + " \"" + head->Name() + "\"";
        if (behind > 0) {
            message += " (nor the " + std::to_string(behind) + (behind == 1 ? " asset" : " assets") +
                       " only it leads to)";
        }
        message += ", so the player never meets it: ";
        const auto where = WHERE_USED.find(head->TypeName());
        // A type without an entry in WHERE_USED gets the general hint, so a new kind of asset
        // works here without one.
        message += where != WHERE_USED.end() ? where->second : "refer to it from the content that uses it";
        message += ", or remove it";
        context.Warn(*head, "", message);
    }
}

}  // namespace Crossway
