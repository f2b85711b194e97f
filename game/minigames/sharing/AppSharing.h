#pragma once
// The score-sharing service: an authored list of social apps (their package names and icons), which
// of them the device has installed, and a text sent to one of them through the platform's share
// (an Android send intent restricted to the app, shown through the system chooser). One instance,
// kept across scene loads; a copy brought by a later scene destroys its own object. The operations
// are static and act on that instance.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/EnumInfo.h"

namespace engine {
class Sprite;
}

class AppSharing : public engine::Behaviour {
public:
    ENGINE_NESTED_ENUM(SocialMediaApp, Facebook = 0, WhatsApp = 1, Instagram = 2)

    struct SoMePackage {
        SocialMediaApp App = SocialMediaApp::Facebook;
        // The app's Android package name, matched exactly (letter case included).
        std::string PackageName;
        // Shown on the app's share button.
        engine::Sprite* Icon = nullptr;
        // Where the platform has no share mechanism (a desktop): the app's public share page on the
        // web, "{text}" where the text goes; optional.
        std::string WebSharePage;
        void Fields(engine::FieldVisitor& visitor);
    };

    static constexpr const char* LINK_INTRO = "\nGet the Game from the link below. \n\n";
    static constexpr const char* CHOOSER_TITLE = "Share your high score";

    static engine::Ref<AppSharing> Instance;
    // The apps that can be shared to, in button order.
    std::vector<SoMePackage> SocialMediaPackages;
    // The address of the web page where the game can be obtained, put after every shared message.
    std::string ShareLink;
    // A share is under way: from the call until the game has the focus again. Further shares are
    // refused meanwhile.
    bool isProcessing = false;

    // Whether the first entry for the app names a package the device has installed; no without an
    // instance or an entry.
    static bool IsInstalled(SocialMediaApp soMe);
    // The entries whose app is installed, in authored order (an app listed twice comes twice); empty
    // without an instance.
    static std::vector<SoMePackage> InstalledMedias();
    // Starts sharing the message on the app; does nothing, silently, while a share is under way, when
    // the app is not installed or without an instance.
    static void ShareMessageOnApp(SocialMediaApp soMe, const std::string& message);

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    // The share's steps: mark it under way, hand it to the platform on the next frame, wait for the
    // focus to come back.
    engine::Routine Share(SocialMediaApp soMe, std::string message);
    const SoMePackage* Entry(SocialMediaApp soMe) const;
};
