#pragma once
// Every reference between the content assets of a pack, and from its scenes and templates to them,
// as the pack checks see it: which asset refers to which, in which field, and what the scenes and
// templates reach through those references (with the kinds in ROOT_KINDS taken as reached). Media
// (pictures, sounds, videos, fonts) are left out. Valid only during the pack check that built it.
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Asset;
class PackCheckContext;
}

namespace Crossway {

class ContentLinks {
public:
    struct Link {
        const engine::Asset* from = nullptr;  // nullptr: a component of a scene or template
        const engine::Asset* to = nullptr;
        std::string path;    // the field in from ("/FirstChoice/OpensContent"); the component's field for a scene
        bool opens = false;  // a field that opens whatever content it holds (OpensContent, LocationOpen, OpensAfter)
    };

    struct RootKind {
        std::string_view typeName;
        std::string_view reason;  // why an asset of the kind counts as reached without a reference
    };
    // The short allow-list of the reach check.
    static constexpr std::array<RootKind, 2> ROOT_KINDS = {{
        {"LocalizationDb",
         "the text catalogue, which the game searches by a text's words (reaction comments); a scene's Localization "
         "names it, and a chapter whose comments find no catalogue is reported at the comment"},
        {"CatelogQuestionnaireSet",
         "the study's questionnaire set, asked before and after play whatever the chapter holds; the questionnaire "
         "screen must name it, and a screen without one is reported as a problem"},
    }};

    explicit ContentLinks(const engine::PackCheckContext& context);

    const std::vector<Link>& All() const { return links_; }
    // The content assets, in load order.
    const std::vector<engine::Asset*>& Assets() const { return assets_; }
    // Whether a scene, a template or an asset of a root kind reaches the asset, directly or through
    // other assets (an asset of a root kind counts as reached).
    bool Reached(const engine::Asset& asset) const { return reached_.count(&asset) > 0; }
    // Whether a field that opens content holds it.
    bool Opened(const engine::Asset& asset) const;

private:
    std::vector<engine::Asset*> assets_;
    std::vector<Link> links_;
    std::set<const engine::Asset*> reached_;
};

}  // namespace Crossway
