#include "server/peer_window.h"

#include <enet/enet.h>

#include <algorithm>

namespace duelserver {

void PeerWindow::Attach(ENetHost* host) {
    host_ = host;
    slots_ = host->peerCount;
    host_->peerCount = std::min(slots_, kSpare);
}

bool PeerWindow::Busy(size_t slot) const { return host_->peers[slot].state != ENET_PEER_STATE_DISCONNECTED; }

void PeerWindow::Grow() {
    if (!host_) return;
    const size_t walked = host_->peerCount;
    // The band is [walked - kSpare, walked) and was free: new connections fill the holes below it
    // first, then the band from its bottom, so its bottom slot tells whether it is in use.
    if (walked >= slots_ || walked < kSpare || !Busy(walked - kSpare)) return;
    host_->peerCount = std::min(slots_, walked + kSpare);
}

void PeerWindow::Trim() {
    if (!host_) return;
    size_t top = host_->peerCount;
    while (top > 0 && !Busy(top - 1)) --top;
    host_->peerCount = std::min(slots_, std::max(top + kSpare, std::min(slots_, kSpare)));
}

void PeerWindow::Release() {
    if (host_) host_->peerCount = slots_;
}

size_t PeerWindow::walked() const { return host_ ? host_->peerCount : 0; }

}  // namespace duelserver
