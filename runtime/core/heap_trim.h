#pragma once
// Gives the allocator's free pages back to the system. A scene load frees most of what the old
// scene held, but the allocator keeps the freed pages mapped (and counted as resident) for reuse;
// returning them once the new scene has settled keeps the game's footprint to what it uses.

namespace engine {

// Nothing where the allocator cannot trim. Cheap enough for the game's thread every few seconds:
// it reads no files.
void ReturnFreeHeap();

}  // namespace engine
