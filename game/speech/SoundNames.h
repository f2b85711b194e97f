/*
 * Declares three enums, for interface sounds, effects and background music, each with its numbers
 * written out.
 */
#pragma once
// The game's names for its sounds; the audio service's tables map them to clips.
#include "engine/data/EnumInfo.h"

// Because each name carries its own number, a new name can go in or the order can change without
// shifting the values of the others.
ENGINE_ENUM(UISound, ButtonClick = 0, CharacterTap = 1, ButtonWiggle = 2, CharacterSelect = 3, GuidePopup = 4, Swipe = 5,
            Toggle = 6)
ENGINE_ENUM(SfxSound, ValueIncrease = 0, ValueDecrease = 1, GameStart = 2, CelebrateCharacter = 3, Walking = 4, Jump = 5,
            Crash = 6, SwipeUterus = 7, EggCollision = 8, SemenCollision = 9, Impregnation = 10, Fireworks = 11)
ENGINE_ENUM(BackgroundMusic, Menu_CharacterCreation = 0, Map = 1, Minigame_Running = 2, Minigame_Uterus = 3,
            Minigame_STI = 4, Location_School = 5, Location_Market = 6, Location_Home = 7, Location_Neighborhood = 8,
            Location_Church = 9, Location_Mosque = 10, Location_HealthClinic = 11,
            Location_CommunityCenter = 12)
