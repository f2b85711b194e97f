#pragma once
// The pack check for content nothing reaches: a content asset that no scene or template refers
// to, directly or through other assets, never shows in play (the kinds the game finds by other
// means count as reached: ContentLinks::ROOT_KINDS). Each such asset is a warning; an asset that
// only other unreached assets refer to is counted in their warning, not warned about on its own.

namespace engine {
class PackCheckContext;
}

namespace Crossway {

class ContentReachCheck {
public:
    static void CheckPack(const engine::PackCheckContext& context);
};

}  // namespace Crossway
