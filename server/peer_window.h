#pragma once
// The part of an ENet host's peer table that ENet walks.
//
// ENet visits every slot of its peer table on each send pass, connected or not, so a server sized
// for thousands of players pays for all of them at any load. ENet only looks at the first
// `peerCount` slots and takes a new connection from the lowest free one, so the walked range can
// follow the slots in use: the highest busy slot plus a spare band. While the band is free, it
// holds every connection one read can bring; once its first slot is taken, the range grows.
#include <cstddef>

typedef struct _ENetHost ENetHost;

namespace duelserver {

class PeerWindow {
public:
    // One read of the socket takes at most 256 datagrams, so at most that many new connections.
    static constexpr size_t kSpare = 256;

    PeerWindow() = default;
    // Starts with the spare band alone; the table's full size is what the host was created with.
    void Attach(ENetHost* host);
    // After each read: grows the range when the spare band has begun to fill.
    void Grow();
    // Now and then: shrinks the range to the highest busy slot and the band above it.
    void Trim();
    // The whole table again (ENet frees only the slots in range when the host is destroyed).
    void Release();
    size_t walked() const;

private:
    bool Busy(size_t slot) const;
    ENetHost* host_ = nullptr;
    size_t slots_ = 0;
};

}  // namespace duelserver
