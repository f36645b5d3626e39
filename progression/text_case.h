#pragma once
// Upper-casing of the texts the menu shows (labels, names, messages). ASCII letters only: the
// game's texts are English, and bytes of other UTF-8 characters pass through unchanged.
#include <string>
#include <string_view>

namespace quiver {

inline std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace quiver
