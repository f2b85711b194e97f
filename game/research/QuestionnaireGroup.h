#pragma once
// Which questionnaire an answer belongs to. Where it marks the groups of a catalogue it is a bit
// set: Pre | Post (3) means both.
#include "engine/data/EnumInfo.h"

ENGINE_ENUM(QuestionnaireGroup, None = 0, Pre = 1, Post = 2)
