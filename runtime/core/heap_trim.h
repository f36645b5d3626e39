#pragma once
// Gives the allocator's free pages back to the system. A scene load frees most of what the old
// scene held, but the allocator keeps the freed pages mapped (and counted as resident) for reuse;
// returning them once the new scene has settled keeps the game's footprint to what it uses.

namespace engine {

// Returns the bytes of resident memory given back (0 where the allocator cannot tell or trim).
long long ReturnFreeHeap();

}  // namespace engine
