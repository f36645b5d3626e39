/*
 * Keeps GPU copies of the engine's meshes and textures, made when first asked for. MeshFor and
 * TextureFor look an entry up by the object's address and upload again when its version changed or
 * its former owner died. A mesh upload drops bad triangles, shares corners of faceted meshes and
 * cuts big meshes into chunks with bounding spheres before filling the buffers. Collect frees the
 * entries whose objects are gone. All of it, the destructor included, needs the GL context
 * current.
 */
#include "runtime/sdl/gpu_cache.h"

#include "runtime/sdl/mesh_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine::gl {

namespace {

// GL takes an offset into the bound buffer in the shape of a pointer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// A run of the index list with its bounding sphere.
template <class V>
MeshChunk Bounded(const std::vector<V>& vertices, const std::vector<uint32_t>& indices, uint32_t first, uint32_t count) {
    auto at = [&](uint32_t i) { return Vector3{vertices[i].position[0], vertices[i].position[1], vertices[i].position[2]}; };
    MeshChunk chunk;
    chunk.firstIndex = first;
    chunk.indexCount = static_cast<GLsizei>(count);
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (uint32_t k = first; k < first + count; ++k) {
        const Vector3 p = at(indices[k]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // The centre is that of the bounding box. The radius then needs a second pass to the farthest
    // vertex, which is often nearer than the box's corner.
    chunk.centre = (lo + hi) * 0.5f;
    float r2 = 0;
    for (uint32_t k = first; k < first + count; ++k) r2 = std::max(r2, (at(indices[k]) - chunk.centre).sqrMagnitude());
    chunk.radius = std::sqrt(r2);
    return chunk;
}

// Reorders the triangles of a big mesh into a grid over its two widest axes, one chunk per cell,
// and gives each chunk its bounding sphere.
template <class V>
std::vector<MeshChunk> SplitIntoChunks(const std::vector<V>& vertices, std::vector<uint32_t>& indices, size_t trianglesPerChunk) {
    const size_t triangles = indices.size() / 3;
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    auto at = [&](uint32_t i) { return Vector3{vertices[i].position[0], vertices[i].position[1], vertices[i].position[2]}; };
    for (uint32_t i : indices) {
        const Vector3 p = at(i);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const float extent[3] = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    int axes[3] = {0, 1, 2};
    std::sort(axes, axes + 3, [&](int i, int j) { return extent[i] > extent[j]; });
    const int a = axes[0], b = axes[1];  // the two widest
    // Cells per axis, aiming at the wanted size on average: 10000 triangles at 1000 each give
    // sqrt(10), rounded to 3, so 9 cells. A crowded cell may hold more.
    const int side = std::max(1, static_cast<int>(std::lround(std::sqrt(static_cast<double>(triangles) / static_cast<double>(trianglesPerChunk)))));
    // A triangle goes where its centroid lies, so it lands in exactly one cell; the spheres of
    // neighbouring chunks may overlap.
    auto cellOf = [&](size_t t) {
        Vector3 c{};
        for (int k = 0; k < 3; ++k) c = c + at(indices[t * 3 + static_cast<size_t>(k)]);
        const float p[3] = {c.x / 3, c.y / 3, c.z / 3}, l[3] = {lo.x, lo.y, lo.z};
        auto cell = [&](int axis) {
            // A mesh flat along this axis has no extent to divide by and uses cell 0.
            const float f = extent[axis] > 0 ? (p[axis] - l[axis]) / extent[axis] : 0.f;
            // A centroid on the upper bound gives f = 1 and so `side`, one past the last cell; the
            // clamp brings it back.
            return std::clamp(static_cast<int>(f * static_cast<float>(side)), 0, side - 1);
        };
        return cell(b) * side + cell(a);
    };
    std::vector<std::vector<uint32_t>> cells(static_cast<size_t>(side) * static_cast<size_t>(side));
    for (size_t t = 0; t < triangles; ++t) {
        auto& cell = cells[static_cast<size_t>(cellOf(t))];
        cell.insert(cell.end(), indices.begin() + static_cast<std::ptrdiff_t>(t * 3), indices.begin() + static_cast<std::ptrdiff_t>(t * 3 + 3));
    }
    std::vector<MeshChunk> chunks;
    // The triangles are safely copied into the cells by now. The list is refilled cell by cell,
    // before each Bounded call, which reads the new positions from it.
    indices.clear();
    for (const auto& cell : cells) {
        if (cell.empty()) continue;
        const auto first = static_cast<uint32_t>(indices.size());
        indices.insert(indices.end(), cell.begin(), cell.end());
        chunks.push_back(Bounded(vertices, indices, first, static_cast<uint32_t>(cell.size())));
    }
    return chunks;
}

// The mesh's own sub-meshes as chunks, if they are whole triangles inside the index list.
template <class V>
std::vector<MeshChunk> ChunksOf(const std::vector<V>& vertices, const std::vector<uint32_t>& indices,
                                const std::vector<SubMeshDescriptor>& parts) {
    std::vector<MeshChunk> chunks;
    for (const SubMeshDescriptor& p : parts) {
        // All or nothing: one unusable part returns an empty list, and Upload then decides on the
        // grid by size. Checking the start first keeps the unsigned subtraction from wrapping
        // round.
        if (p.indexCount == 0 || p.indexCount % 3 != 0 || p.indexStart % 3 != 0 || p.indexStart > indices.size() ||
            p.indexCount > indices.size() - p.indexStart)
            return {};
        chunks.push_back(Bounded(vertices, indices, p.indexStart, p.indexCount));
    }
    return chunks;
}

}  // namespace

// Points the per-instance attributes of the bound vertex array at the data from `offset` on, so a
// batch can begin anywhere in the buffer. It leaves that buffer bound to GL_ARRAY_BUFFER.
void BindInstanceAttributes(GLuint instanceBuffer, size_t offset) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    constexpr GLsizei stride = sizeof(InstanceData);
    // The matrix takes four attributes in a row, at bytes 0, 16, 32 and 48, so it must be the
    // first member of InstanceData.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kModel0 + i, 4, GL_FLOAT, GL_FALSE, stride, Offset(offset + i * 16));
    glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride, Offset(offset + offsetof(InstanceData, tint)));
    glVertexAttribPointer(kUvTransform, 4, GL_FLOAT, GL_FALSE, stride, Offset(offset + offsetof(InstanceData, uvTransform)));
    glVertexAttribPointer(kParams, 4, GL_FLOAT, GL_FALSE, stride, Offset(offset + offsetof(InstanceData, params)));
}

GpuCache::~GpuCache() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
    if (white_) glDeleteTextures(1, &white_);
}

// Returns null for a mesh with nothing to draw, so callers must check.
const GpuMesh* GpuCache::MeshFor(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh || mesh->vertices.empty() || mesh->indices.empty()) return nullptr;
    auto [it, fresh] = meshes_.try_emplace(mesh.get());
    GpuMesh& gpu = it->second;
    // A stale entry (its mesh died and a new one took the address) or a changed mesh re-uploads.
    if (fresh || gpu.source.expired() || gpu.version != mesh->version) {
        // Renewed on every upload, so that expiry follows the mesh now living at this address.
        gpu.source = mesh;
        Upload(gpu, *mesh);
    }
    return &gpu;
}

void GpuCache::Upload(GpuMesh& gpu, const engine::Mesh& mesh) {
    // The attribute layout is set up once. Later uploads keep the same buffer names and only
    // replace their contents, so the vertex array stays right.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(kColor);
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
        glEnableVertexAttribArray(kUv);
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
        // Needs the attribute numbers from kModel0 to kParams to be consecutive. A divisor of 1
        // advances them once per instance instead of once per vertex.
        for (GLuint a = kModel0; a <= kParams; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        BindInstanceAttributes(instanceBuffer_, 0);
        // The index buffer binding is stored in the vertex array, so it must be made while that is
        // bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    } else {
        glBindVertexArray(gpu.vao);
    }
    const size_t n = mesh.vertices.size();
    std::vector<Vertex> vertices = Interleave(mesh);
    std::vector<uint32_t> indices;
    float radius2 = 0;
    // Measured from the mesh's own origin, not its centre, and over all its vertices, even ones no
    // triangle uses.
    for (const Vector3& p : mesh.vertices) radius2 = std::max(radius2, p.sqrMagnitude());
    // Indices beyond the vertex list would read garbage; drop such triangles.
    indices.reserve(mesh.indices.size());
    // One or two indices left over at the end form no triangle and are dropped too.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        if (mesh.indices[i] < n && mesh.indices[i + 1] < n && mesh.indices[i + 2] < n)
            indices.insert(indices.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
    // Once a triangle is dropped the later ones move forward, and the sub-meshes' start positions
    // no longer fit.
    const bool whole = indices.size() == mesh.indices.size();  // sub-meshes still say where triangles are
    // Faceted meshes carry their face's normal at each corner; they are drawn with the face's
    // light taken from one corner, so corners in the same place can be one vertex.
    gpu.faceted = IsFaceted(vertices, indices);
    // Comes before the chunks, whose spheres are read through the final indices. The sub-mesh
    // ranges are still used afterwards, so each triangle must keep its place in the list.
    if (gpu.faceted) ShareFacetedCorners(vertices, indices);
    gpu.chunks.clear();
    if (whole && !mesh.subMeshes.empty()) gpu.chunks = ChunksOf(vertices, indices, mesh.subMeshes);
    // Reorders `indices`, so it has to come before they are sent to the GPU. A smaller mesh
    // without usable sub-meshes keeps an empty chunk list.
    if (gpu.chunks.empty() && indices.size() / 3 > kChunkTriangles) gpu.chunks = SplitIntoChunks(vertices, indices, kTrianglesPerChunk);
    // Bound again because BindInstanceAttributes may have left the instance buffer here.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
    // Unbound so that later index buffer bindings do not change this mesh's vertex array.
    glBindVertexArray(0);
    gpu.vertexCount = static_cast<GLsizei>(vertices.size());
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.radius = std::sqrt(radius2);
    gpu.version = mesh.version;
}

// A missing texture, or one with fewer than 4 bytes per pixel, gives the white one, so callers get
// a texture they can bind.
GLuint GpuCache::TextureFor(const std::shared_ptr<const Texture2D>& texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() < static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4)
        return WhiteTexture();
    auto [it, fresh] = textures_.try_emplace(texture.get());
    GpuTexture& gpu = it->second;
    if (fresh || gpu.source.expired() || gpu.version != texture->version) {
        gpu.source = texture;
        Upload(gpu, *texture);
    }
    return gpu.id;
}

void GpuCache::Upload(GpuTexture& gpu, const Texture2D& t) {
    ++textureUploads_;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    // Premultiplied alpha: filtering and blending then never bleed the colour of clear texels.
    staging_.resize(t.pixels.size());
    for (size_t i = 0; i + 3 < t.pixels.size(); i += 4) {
        const unsigned a = t.pixels[i + 3];
        // Adding 127 rounds to nearest: colour 201 at alpha 128 is 100.9 and gives 101, where
        // plain division would give 100.
        for (size_t c = 0; c < 3; ++c) staging_[i + c] = static_cast<uint8_t>((t.pixels[i + c] * a + 127) / 255);
        staging_[i + 3] = static_cast<uint8_t>(a);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, staging_.data());
    // The smaller levels are made again from the new pixels; otherwise they would still show the
    // old image from afar.
    glGenerateMipmap(GL_TEXTURE_2D);
    gpu.version = t.version;
}

// A single opaque texel, made on first use and kept until the cache is destroyed.
GLuint GpuCache::WhiteTexture() {
    if (!white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    return white_;
}

// An expired entry keeps its GPU memory until this runs or its address is asked for again.
void GpuCache::Collect() {
    // Swapping with an empty vector gives the memory back, while clear() would keep the capacity.
    std::vector<uint8_t>().swap(staging_);  // uploads come in bursts at scene loads
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the next entry; stepping on from the erased one would be invalid.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
