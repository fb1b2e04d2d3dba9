// Web addresses: the one form that is ever opened, and opening it in the browser.
#include <SDL2/SDL.h>

#include <cctype>
#include <cstdlib>

#include "platform/base/report.h"
#include "platform/window/desktop.h"

namespace platform {

namespace {

constexpr size_t kMaxHostLength = 253;

// The cast keeps bytes above 0x7F from reaching isxdigit as negative values, for which its
// behaviour is undefined.
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Characters a path, query or fragment carries as they are (RFC 3986 unreserved and
// reserved characters, without '#', which only opens the fragment once).
bool IsPlain(unsigned char c) {
    if (std::isalnum(c)) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':
        case ':':
        case '@':
        case '/':
        case '?':
            return true;
        default:
            return false;
    }
}

bool IsHostCharacter(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; }

// Checks the host label by label between the dots; each needs 1 to 63 characters and no hyphen at
// either end.
bool ValidHost(const std::string& host) {
    if (host.empty() || host.size() > kMaxHostLength) return false;
    size_t start = 0;
    // With <= rather than <, a trailing dot is caught: for "a." the last round starts at 2, the
    // size, and finds an empty label.
    while (start <= host.size()) {
        size_t end = host.find('.', start);
        if (end == std::string::npos) end = host.size();
        const std::string label = host.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (unsigned char c : label) {
            if (!IsHostCharacter(c)) return false;
        }
        start = end + 1;
    }
    return true;
}

bool ValidPort(const std::string& port) {
    // The limit of five digits also keeps strtol far from overflow.
    if (port.empty() || port.size() > 5) return false;
    for (unsigned char c : port) {
        if (!std::isdigit(c)) return false;
    }
    const long value = std::strtol(port.c_str(), nullptr, 10);
    return value >= 1 && value <= 65535;
}

// The path, query and fragment with every byte outside the plain set percent-encoded;
// false for control characters or a '%' without two hex digits after it.
bool EncodeRest(const std::string& rest, std::string& out) {
    static const char kHex[] = "0123456789ABCDEF";
    bool inFragment = false;
    for (size_t i = 0; i < rest.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(rest[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c == '%') {
            // An escape cut short by the end of the text, such as "%4", is refused here before its
            // digits are read.
            if (i + 2 >= rest.size() || !IsHex(rest[i + 1]) || !IsHex(rest[i + 2])) return false;
            // Copied whole, so an address that is already encoded is not encoded twice: "%20" does
            // not become "%2520".
            out += rest.substr(i, 3);
            i += 2;
        } else if (c == '#' && !inFragment) {
            inFragment = true;
            out += '#';
        } else if (IsPlain(c)) {
            out += static_cast<char>(c);
        } else {
            // A space (0x20) becomes "%20" and a second '#' becomes "%23". Bytes of a UTF-8
            // character are encoded one by one.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return true;
}

// The address for the log: printable, without the control characters a refused address
// may carry.
std::string Printable(const std::string& address) {
    std::string shown;
    for (unsigned char c : address) shown += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    return shown;
}

}  // namespace

bool NormaliseWebAddress(const std::string& address, std::string& normalised) {
    const size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string::npos) return false;
    std::string scheme = address.substr(0, schemeEnd);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;

    const size_t authorityStart = schemeEnd + 3;
    // The host and port end at the first '/', '?' or '#', or at the end of the text; what follows,
    // possibly nothing, goes to EncodeRest.
    size_t authorityEnd = address.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string::npos) authorityEnd = address.size();
    const std::string authority = address.substr(authorityStart, authorityEnd - authorityStart);
    // Refuses user information, where the text before the '@' could be mistaken for the host.
    if (authority.find('@') != std::string::npos) return false;

    std::string host = authority;
    std::string port;
    // Splitting at the first colon leaves any later one in the port, where the digit check refuses
    // it. Bracketed IPv6 hosts are therefore refused too, as is a colon with no port after it.
    const size_t colon = authority.find(':');
    if (colon != std::string::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (!ValidPort(port)) return false;
    }
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!ValidHost(host)) return false;

    std::string out = scheme + "://" + host;
    if (!port.empty()) out += ":" + port;
    if (!EncodeRest(address.substr(authorityEnd), out)) return false;
    normalised = out;
    return true;
}

// Only the normalised text is handed to SDL. Validation comes before the display check, so a bad
// address is reported as an error even without a display.
bool OpenWebAddress(const std::string& address) {
    std::string normalised;
    if (!NormaliseWebAddress(address, normalised)) {
        base::Report(base::Level::Error) << "Refused to open a web address that is not a plain http or https address: "
                                         << Printable(address);
        return false;
    }
    if (!HasInteractiveDisplay()) {
        base::Report(base::Level::Comment) << "No display to open " << normalised;
        return false;
    }
    if (SDL_OpenURL(normalised.c_str()) != 0) {
        base::Report(base::Level::Warning) << "Unable to open " << normalised << ": " << SDL_GetError();
        return false;
    }
    base::Report(base::Level::Comment) << "Opened " << normalised;
    return true;
}

}  // namespace platform
