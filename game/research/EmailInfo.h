#pragma once
// The mail that carries the study's export: what the mail sender puts on the envelope and in the text.
#include <string>

namespace Pellaro::Utils {

struct EmailInfo {
    std::string Subject;
    std::string Body;
    std::string FromAddress;
    std::string ToAddress;
};

}  // namespace Pellaro::Utils
