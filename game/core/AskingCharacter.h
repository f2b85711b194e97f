#pragma once
// Who asks a dilemma. custom is 10: it comes after the count.
#include "engine/data/EnumInfo.h"

namespace Crossway {

ENGINE_ENUM(AskingCharacter, Self = 0, Mother = 1, Nurse = 2, TeacherMale = 3, FriendGirl = 4, FriendBoy = 5, Dad = 6,
            PoliceOfficer = 7, TeacherFemale = 8, COUNT = 9, custom = 10)

}  // namespace Crossway
