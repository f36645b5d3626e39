#pragma once
// ENet's one-time set-up, shared by the game's client and the room server (which may run in one
// process): the library is initialised once, with an allocator that backs large tables by huge
// pages.

namespace net {

// Safe to call from any thread, any number of times.
void InitEnet();

}  // namespace net
