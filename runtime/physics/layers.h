#pragma once
// The layer collision matrix, shared by contacts and sweeps.
namespace engine::physics {
bool LayerCollisionIgnored(int a, int b);
}
