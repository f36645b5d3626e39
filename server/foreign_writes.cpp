/*
 * Checks a set of changes key by key and returns at the first that breaks its rule, so one bad key
 * refuses the whole set, while an empty set passes.
 */
#include "server/foreign_writes.h"

namespace duelserver {

std::string RefuseForeignWrite(const net::Table& target, const net::Table& changes) {
    for (const auto& [key, value] : changes) {
        if (key == "Active") {
            if (!value.IsInt() || (value.AsInt() != 0 && value.AsInt() != 1))
                return "\"Active\" on another player's table must be 0 or 1";
        } else if (key == "Score") {
            if (!value.IsInt() || value.AsInt() != 0) return "\"Score\" on another player's table may only be reset to 0";
        } else if (key == "RoundWins") {
            const net::Value* current = target.Find("RoundWins");
            // A missing "RoundWins" counts as 0: writing 0 then passes, and writing 1 is refused.
            const net::Value unchanged = current ? *current : net::Value(0);
            if (!(value == unchanged)) return "\"RoundWins\" on another player's table may only be written unchanged";
        } else {
            return "\"" + key + "\" may not be written on another player's table";
        }
    }
    return {};
}

}  // namespace duelserver
