#pragma once
// The vertex layout meshes are uploaded in, and the rewrite that lets faceted meshes share corners.
#include <cstdint>
#include <vector>

#include "platform/engine/render.h"

namespace engine::gl {

// Interleaved vertex: position, normal, colour (bytes), uv.
struct Vertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
    float uv[2];
};

// The mesh's vertices as uploaded: missing normals point up, missing colours are white.
std::vector<Vertex> Interleave(const Mesh& mesh);

// Faceted: every triangle has corners of its own, all three with the face's normal and colour (the
// low-poly art). Such a mesh is lit per face, so its corners need not be apart.
bool IsFaceted(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices);

// Rewrites a faceted mesh so that triangles share corners where position and uv agree, and each
// triangle's last corner (the one flat shader outputs are taken from) carries the face's normal and
// colour. Each triangle keeps its winding. A software rasteriser shades each vertex on the game's
// thread, so a third of the vertices is a third of that work.
void ShareFacetedCorners(std::vector<Vertex>& vertices, std::vector<uint32_t>& indices);

}  // namespace engine::gl
