#pragma once
// What the game-wide event channel (GameManager::OnGameEvent) carries. PreQuestionnaireDone comes
// once per game, when the pre questionnaire has closed for the first time over the map.
#include "engine/data/EnumInfo.h"

namespace Crossway {

ENGINE_ENUM(GameEvent, SelectGuardian = 0, NotClickedTerms = 1, CharacterCreated = 2, MapOpened = 3,
            FirstDilemmaOpen = 4, OpenCharacterCreation = 5, ValueChange = 6, DilemmaOpen = 7,
            GuidingCharacterHelp = 8, FamUnhappyDecision = 9, FriUnhappyDecision = 10, EduUnhappyDecision = 11,
            GoodChoice = 12, NotMovingEgg = 13, RunningGameStart = 14, QuizFam = 15, QuizFriends = 16,
            QuizEducation = 17, CloseDilemma = 18, FirstMapDrag = 19, PreQuestionnaire = 20,
            PostQuestionnaire = 21, ClosedPreQuestionnaire = 22, ClosedPostQuestionnaire = 23,
            TouchingQuizStarted = 24, PreQuestionnaireDone = 25)

}  // namespace Crossway
