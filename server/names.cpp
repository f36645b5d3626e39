#include "server/names.h"

#include <cstdint>

namespace duelserver {
namespace {

// The length of the UTF-8 sequence starting at s[i] and its code point, or 0 when it is broken
// (bad lead byte, missing continuation, overlong form, surrogate or beyond U+10FFFF).
size_t DecodeUtf8(std::string_view s, size_t i, uint32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t lead = b(i);
    size_t n;
    if (lead < 0x80) { cp = lead; return 1; }
    if ((lead & 0xE0) == 0xC0) { n = 2; cp = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { n = 3; cp = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { n = 4; cp = lead & 0x07; }
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool IsControl(uint32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F); }

}  // namespace

std::string CleanName(std::string_view raw) {
    std::string out;
    size_t characters = 0;
    for (size_t i = 0; i < raw.size() && characters < kMaxNameCharacters;) {
        uint32_t cp = 0;
        const size_t n = DecodeUtf8(raw, i, cp);
        if (n == 0) { ++i; continue; }
        if (!IsControl(cp) && !(cp == ' ' && out.empty())) {
            out.append(raw.substr(i, n));
            ++characters;
        }
        i += n;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out.empty() ? "Guest" : out;
}

}  // namespace duelserver
