/*
 * Gathers the registration functions of the game's folders behind one call and runs them in a
 * fixed order.
 */
#include "game/GameTypes.h"

#include "game/anim/AnimTypes.h"
#include "game/character/CharacterTypes.h"
#include "game/core/CoreTypes.h"
#include "game/guide/GuideTypes.h"
#include "game/minigames/sti/STITypes.h"
#include "game/minigames/touching/TouchingTypes.h"
#include "game/minigames/running/RunningTypes.h"
#include "game/minigames/sharing/SharingTypes.h"
#include "game/minigames/uterus/UterusTypes.h"
#include "game/research/ResearchTypes.h"
#include "game/screens/ScreensTypes.h"
#include "game/settings/SettingsTypes.h"
#include "game/speech/SpeechTypes.h"

void RegisterGameTypes() {
    // A function-local static is initialised once, even when threads arrive together, so later
    // calls skip the lambda. If a registration threw, the static would stay unset and the next
    // call would start over.
    static const bool registered = [] {
        RegisterCoreTypes();
        RegisterSpeechTypes();
        RegisterCharacterTypes();
        RegisterScreensTypes();
        RegisterAnimTypes();
        RegisterGuideTypes();
        RegisterResearchTypes();
        RegisterUterusTypes();
        RegisterSTITypes();
        RegisterTouchingTypes();
        RegisterSharingTypes();
        RegisterRunningTypes();
        RegisterSettingsTypes();
        return true;
    }();
    (void)registered;
}
