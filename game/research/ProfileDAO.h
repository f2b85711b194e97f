#pragma once
// One user of the study as the profiles table holds it.
#include <string>

namespace Pellaro {

struct ProfileDAO {
    explicit ProfileDAO(std::string UserID) : UserID(std::move(UserID)) {}

    std::string UserID;
};

}  // namespace Pellaro
