#pragma once
// How a questionnaire question is answered: typed free text or one of its choices.
#include "engine/data/EnumInfo.h"

ENGINE_ENUM(QuestionType, InputField = 0, MultipleChoice = 1)
