#pragma once
// Decides whether a link from content may be handed to the system's browser: only an absolute
// http or https address with a host, written in printable ASCII as URIs are (other letters
// percent-encoded). Everything else -- other schemes (file:, javascript:, intent:, data:),
// relative or schemeless links, spaces, control characters, backslashes, bad percent escapes,
// bad ports, over-long links -- is refused with a reason a content author can act on.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class WebLink {
public:
    // Longer links are refused.
    static constexpr size_t MAX_LENGTH = 2048;
    // The most characters of a link that Readable keeps.
    static constexpr size_t READABLE_LENGTH = 80;

    // "" when the link may be opened, else why not ("its scheme is \"file\", not http or https").
    static std::string Problem(std::string_view link);
    // The link for a log line: bytes outside printable ASCII written as \xNN (so a link cannot
    // break or forge lines), cut after READABLE_LENGTH characters with "...".
    static std::string Readable(std::string_view link);
};

}  // namespace engine
