#pragma once
// Display names as other players see them.
#include <string>
#include <string_view>

namespace duelserver {

constexpr size_t kMaxNameCharacters = 24;

// The name without control characters (C0, DEL, C1) or broken UTF-8, spaces trimmed at both ends,
// cut to kMaxNameCharacters characters; "Guest" when nothing is left.
std::string CleanName(std::string_view raw);

}  // namespace duelserver
