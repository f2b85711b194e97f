/*
 * Builds the graph of references between content assets and works out what is reachable in it. The
 * constructor visits the fields of scene components, template components and assets with a
 * LinkCollector, then walks the links from the starting assets and fills reached_. All the links
 * must be collected before the walk starts. Reached and Opened only query the result.
 */
#include "game/core/ContentLinks.h"

#include <algorithm>
#include <map>

#include "engine/core/Component.h"
#include "engine/data/FieldPathVisitor.h"
#include "engine/data/MediaAsset.h"
#include "engine/data/PackCheck.h"

namespace Crossway {
namespace {

// Null gives false, so empty reference fields never become links.
bool IsContent(const engine::Asset* asset) { return asset && !dynamic_cast<const engine::MediaAsset*>(asset); }

class LinkCollector final : public engine::FieldPathVisitor {
public:
    LinkCollector(const engine::Asset* from, std::vector<ContentLinks::Link>& links) : from_(from), links_(links) {}

protected:
    void Reference(const engine::AssetSlot& slot) override {
        const engine::Asset* to = slot.Get();
        if (!IsContent(to)) return;
        // A slot typed as plain engine::Asset can hold content of differing kinds, which marks it
        // as a field that opens content.
        links_.push_back({from_, to, Path(), slot.TargetType() == typeid(engine::Asset)});
    }

private:
    const engine::Asset* from_;
    std::vector<ContentLinks::Link>& links_;
};

}  // namespace

ContentLinks::ContentLinks(const engine::PackCheckContext& context) {
    std::vector<const engine::Asset*> todo;
    for (const auto& found : context.SceneComponents<engine::Component>()) {
        LinkCollector collector(nullptr, links_);
        found.component->Fields(collector);
    }
    for (const auto& found : context.TemplateComponents<engine::Component>()) {
        LinkCollector collector(nullptr, links_);
        found.component->Fields(collector);
    }
    for (engine::Asset* asset : context.Assets().All()) {
        if (!IsContent(asset)) continue;
        assets_.push_back(asset);
        const bool root = std::any_of(ROOT_KINDS.begin(), ROOT_KINDS.end(),
                                      [&](const RootKind& kind) { return kind.typeName == asset->TypeName(); });
        if (root) todo.push_back(asset);
        LinkCollector collector(asset, links_);
        asset->Fields(collector);
    }

    std::multimap<const engine::Asset*, const engine::Asset*> next;
    for (const Link& link : links_) {
        if (link.from) {
            next.emplace(link.from, link.to);
        } else {
            // A link without a from comes from a scene or template, so its target is a starting
            // point.
            todo.push_back(link.to);
        }
    }
    while (!todo.empty()) {
        const engine::Asset* asset = todo.back();
        todo.pop_back();
        // An asset already in reached_ is not expanded again, so references that form a circle
        // still end.
        if (!reached_.insert(asset).second) continue;
        const auto [begin, end] = next.equal_range(asset);
        for (auto it = begin; it != end; ++it) todo.push_back(it->second);
    }
}

bool ContentLinks::Opened(const engine::Asset& asset) const {
    // A link counts whether or not the asset it comes from is itself reached.
    return std::any_of(links_.begin(), links_.end(), [&](const Link& link) { return link.opens && link.to == &asset; });
}

}  // namespace Crossway
