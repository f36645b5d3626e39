// The header's Player and Room handles, answered by the connection that made them.
#include "platform/net.h"
#include "runtime/net/client.h"

namespace net {

bool Player::IsMasterClient() const {
    return client_ && client_->room() && client_->room()->MasterClientId() == actorNumber_;
}

bool Player::SetCustomProperties(const Table& changes) const {
    return client_ && client_->WritePlayer(actorNumber_, changes);
}

// Takes the first listed player with a higher actor number and otherwise wraps to the front. With
// actors 1, 3 and 4 listed in that order, 3 gets 4 and 4 gets 1, so the answer is the next number
// up only while the list is ascending. A lone player gets itself.
Player* Player::GetNext() const {
    Room* room = client_ ? client_->room() : nullptr;
    if (!room) return nullptr;
    const auto& players = room->Players();
    for (Player* p : players)
        if (p->ActorNumber() > actorNumber_) return p;
    return players.empty() ? nullptr : players.front();
}

Player* Room::GetPlayer(int actorNumber) const {
    for (Player* p : players_)
        if (p->ActorNumber() == actorNumber) return p;
    return nullptr;
}

bool Room::SetCustomProperties(const Table& changes) const { return client_ && client_->WriteRoom(changes); }

}  // namespace net
