/*
 * Offers the static sharing calls, which work through the one Instance that Awake sets.
 * ShareMessageOnApp checks that the app is installed and no share is under way, then starts the
 * Share routine. That routine builds the request, hands it to the platform a frame later and holds
 * isProcessing until the game has the focus again.
 */
#include "game/minigames/sharing/AppSharing.h"

#include <algorithm>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ShareRequest.h"

engine::Ref<AppSharing> AppSharing::Instance;

void AppSharing::SoMePackage::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("App", App);
    visitor.Field("PackageName", PackageName);
    visitor.Field("Icon", Icon);
    visitor.Field("WebSharePage", WebSharePage);
}

void AppSharing::Fields(engine::FieldVisitor& visitor) {
    engine::Behaviour::Fields(visitor);
    visitor.Field("SocialMediaPackages", SocialMediaPackages);
    visitor.Field("ShareLink", ShareLink);
}

void AppSharing::Awake() {
    // The first instance stays; a second one removes its whole object and must return before it
    // could replace Instance.
    if (Instance && Instance.Get() != this) {
        engine::Destroy(Owner());
        return;
    }
    Instance = this;
    Owner().GetWorld().KeepAcrossSceneLoads(Owner());
}

const AppSharing::SoMePackage* AppSharing::Entry(SocialMediaApp soMe) const {
    const auto found = std::find_if(SocialMediaPackages.begin(), SocialMediaPackages.end(),
                                    [soMe](const SoMePackage& entry) { return entry.App == soMe; });
    // The pointer leads into SocialMediaPackages, so it must not be kept across a change of that
    // list.
    return found == SocialMediaPackages.end() ? nullptr : &*found;
}

bool AppSharing::IsInstalled(SocialMediaApp soMe) {
    const AppSharing* sharing = Instance.Get();
    // Platform::Current is reached only once a platform is known to exist.
    if (!sharing || !engine::Platform::HasCurrent()) return false;
    const SoMePackage* entry = sharing->Entry(soMe);
    if (!entry) return false;
    const std::vector<std::string> installed = engine::Platform::Current().InstalledPackages();
    return std::find(installed.begin(), installed.end(), entry->PackageName) != installed.end();
}

std::vector<AppSharing::SoMePackage> AppSharing::InstalledMedias() {
    std::vector<SoMePackage> medias;
    const AppSharing* sharing = Instance.Get();
    if (!sharing) return medias;
    for (const SoMePackage& entry : sharing->SocialMediaPackages) {
        // Each entry asks the platform for its package list anew, and IsInstalled looks at the
        // first entry for the app. Two entries for one app therefore share the answer of the
        // first, even when their package names differ.
        if (IsInstalled(entry.App)) medias.push_back(entry);
    }
    return medias;
}

void AppSharing::ShareMessageOnApp(SocialMediaApp soMe, const std::string& message) {
    AppSharing* sharing = Instance.Get();
    if (!sharing || sharing->isProcessing || !IsInstalled(soMe)) return;
    sharing->StartRoutine(sharing->Share(soMe, message));
}

// The message is taken by value because the routine outlives the call that started it, and a
// reference could dangle after the first wait.
engine::Routine AppSharing::Share(SocialMediaApp soMe, std::string message) {
    engine::ShareRequest request;
    request.subject = message;
    request.text = message + LINK_INTRO + ShareLink;
    request.chooserTitle = CHOOSER_TITLE;
    isProcessing = true;
    // The entry's strings are copied into the request before the first wait, so no pointer into
    // the list is held across frames.
    if (const SoMePackage* entry = Entry(soMe)) {
        request.packageName = entry->PackageName;
        request.webSharePage = entry->WebSharePage;
    }
    co_await engine::NextFrame();

    engine::Platform& platform = engine::Platform::Current();
    // Counted before the share, so a focus gain that comes during the call itself is not missed.
    // With 3 gains before, the wait below ends as soon as the count reaches 4.
    const long long gainsBefore = platform.FocusGains();
    try {
        platform.Share(request);
    } catch (const std::exception& error) {
        // Nothing was opened, so no focus change will end the share.
        engine::Log::Error("the share to " + request.packageName + " failed: " + engine::DescribeException(error));
        // Without this reset, isProcessing would stay set and ShareMessageOnApp would refuse every
        // later share.
        isProcessing = false;
        co_return;
    }
    // The player is in the other app now; the game has them back when it regains the focus.
    co_await engine::WaitUntil([&platform, gainsBefore] { return platform.FocusGains() > gainsBefore; });
    isProcessing = false;
}
