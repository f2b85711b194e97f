/*
 * Judges a link in two passes and words the first problem found as a phrase about the link.
 * Problem first checks every character, then splits off scheme and authority and leaves host and
 * port to HostProblem. The order matters: the later steps can quote and split the text knowing
 * that it is printable ASCII without spaces or backslashes. Readable is separate and accepts any
 * bytes, so it can show links that Problem refuses.
 */
#include "engine/platform/WebLink.h"

#include <cctype>
#include <cstdio>

namespace engine {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The characters a URI may carry outside percent escapes (RFC 3986: unreserved, gen-delims and
// sub-delims).
bool IsUriCharacter(char c) {
    // '%' is missing from the set on purpose: Problem handles escapes before it asks here.
    if (IsAsciiLetter(c) || IsDigit(c)) return true;
    static constexpr std::string_view OTHERS = "-._~:/?#[]@!$&'()*+,;=";
    return OTHERS.find(c) != std::string_view::npos;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// "" when the host (a name, an IPv4 address or a bracketed IPv6 address) and the optional port are
// well formed.
std::string HostProblem(std::string_view hostAndPort) {
    std::string_view host = hostAndPort;
    std::string_view port;
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string_view::npos) return "its IPv6 host has no closing ']'";
        for (char c : host.substr(1, close - 1)) {
            if (!IsHexDigit(c) && c != ':' && c != '.') return "its IPv6 host has a character that is not hex, ':' or '.'";
        }
        // Brackets with nothing between them pass the loop above, so they are caught here.
        if (close == 1) return "it has no host";
        const std::string_view rest = host.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return "its host has text after the ']'";
        if (!rest.empty()) port = rest.substr(1);
        // The brackets stay in host so that the length comparison below works: "[::1]:8080" has 10
        // characters against 5 for "[::1]", so a port part exists.
        host = host.substr(0, close + 1);
    } else {
        const size_t colon = host.find(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon + 1);
            host = host.substr(0, colon);
            if (port.empty()) return "it has a ':' after the host but no port";
        }
        if (host.empty()) return "it has no host";
        for (char c : host) {
            if (!IsAsciiLetter(c) && !IsDigit(c) && c != '-' && c != '.') {
                return "its host has a character other than letters, digits, '-' and '.'";
            }
        }
    }
    if (hostAndPort.size() > host.size()) {
        // Five digits at most keep value at or below 99999, so it cannot overflow a long. This
        // also catches "[::1]:", whose port is empty.
        if (port.empty() || port.size() > 5) return "its port is not a number from 1 to 65535";
        long value = 0;
        for (char c : port) {
            if (!IsDigit(c)) return "its port is not a number from 1 to 65535";
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return "its port is not a number from 1 to 65535";
    }
    return "";
}

}  // namespace

std::string WebLink::Problem(std::string_view link) {
    if (link.empty()) return "it is empty";
    if (link.size() > MAX_LENGTH) return "it is longer than " + std::to_string(MAX_LENGTH) + " characters";
    for (size_t i = 0; i < link.size(); ++i) {
        const char c = link[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return "it contains a control character";
        if (byte >= 0x80) return "it contains a letter outside ASCII; percent-encode it";
        if (c == ' ') return "it contains a space; write it as %20";
        if (c == '\\') return "it contains a backslash";
        if (c == '%') {
            // For "a%2" the '%' is at index 1 and 1 + 2 reaches the size 3, so it is refused
            // before anything past the end is read.
            if (i + 2 >= link.size() || !IsHexDigit(link[i + 1]) || !IsHexDigit(link[i + 2])) {
                return "it has a '%' that is not followed by two hex digits";
            }
            continue;
        }
        if (!IsUriCharacter(c)) return std::string("it contains the character '") + c + "', which a web address may not hold";
    }

    const size_t colon = link.find(':');
    const size_t firstDelimiter = link.find_first_of("/?#");
    // A colon counts as the end of a scheme only if no '/', '?' or '#' comes before it; in "/a:b"
    // it belongs to the path.
    if (colon == std::string_view::npos || colon == 0 || (firstDelimiter != std::string_view::npos && firstDelimiter < colon)) {
        return "it has no scheme; write the whole address, starting with https://";
    }
    const std::string scheme = Lower(link.substr(0, colon));
    if (scheme != "http" && scheme != "https") return "its scheme is \"" + scheme + "\", not http or https";
    const std::string_view rest = link.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return "it has no '//' and host after \"" + scheme + ":\"";

    const std::string_view afterSlashes = rest.substr(2);
    std::string_view authority = afterSlashes.substr(0, afterSlashes.find_first_of("/?#"));
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority = authority.substr(at + 1);
    return HostProblem(authority);
}

std::string WebLink::Readable(std::string_view link) {
    std::string shown;
    size_t kept = 0;
    for (char c : link) {
        // Tested before a character is added, so a link of exactly 80 bytes gets no dots. kept
        // counts bytes of the link, not of the output, where an escaped byte takes four
        // characters.
        if (kept == READABLE_LENGTH) {
            shown += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            // Room for the backslash, 'x', two hex digits and the terminator.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
        ++kept;
    }
    return shown;
}

}  // namespace engine
