#pragma once
// What one player may write on another player's property table.
//
// Each client could otherwise rewrite an opponent's score or set wins. The duel's own steps write
// only three things on the other player's table: its "Active" flag (the master's answer to the
// match-start event, the turn hand-over after a hit, the rematch's first turn), its "Score" back to
// 0 after a set, and on a drawn set its "RoundWins" written again unchanged. The server accepts
// exactly these on a foreign table and refuses every other foreign write as a whole.
#include <string>

#include "platform/net/values.h"

namespace duelserver {

// Empty when `changes` may be written on another player's table that holds `target`; otherwise
// the reason it is refused.
std::string RefuseForeignWrite(const net::Table& target, const net::Table& changes);

}  // namespace duelserver
