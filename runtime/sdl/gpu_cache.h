#pragma once
// Meshes and textures on the GPU: uploaded on first use, again when their `version` changes, and
// released once the model object is gone (checked between scenes and every few seconds).
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/render.h"
#include "platform/engine/texture.h"

namespace engine::gl {

// Vertex attribute slots shared by the mesh shaders.
enum Attribute : GLuint {
    kPosition = 0,
    kNormal = 1,
    kColor = 2,
    kUv = 3,
    kModel0 = 4,  // 4..7: the model matrix columns (per instance)
    kTint = 8,    // per instance: material colour
    kUvTransform = 9,  // per instance: texture offset (xy) and scale (zw)
    kParams = 10,      // per instance: lit, receives shadows, unused, unused
};

// A run of a big mesh's index buffer whose triangles lie close together, so that what the camera or
// the shadow map cannot see is not sent at all (vertex work is the serial part of a software
// rasteriser's frame, and a terrain is most of the triangles).
struct MeshChunk {
    uint32_t firstIndex = 0;
    GLsizei indexCount = 0;
    Vector3 centre;  // bounding sphere in the mesh's own space
    float radius = 0;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLsizei vertexCount = 0;
    float radius = 0;  // of the bounding sphere around the mesh origin
    bool faceted = false;  // lit per face: drawn with the face's light taken from its last corner
    std::vector<MeshChunk> chunks;  // empty: drawn whole (meshes under kChunkTriangles)
    uint64_t version = 0;
    std::weak_ptr<const Mesh> source;
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    std::weak_ptr<const Texture2D> source;
};

class GpuCache {
public:
    // Meshes with more triangles are split into chunks of about this many.
    static constexpr size_t kChunkTriangles = 4096;
    static constexpr size_t kTrianglesPerChunk = 256;

    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // The buffer the per-instance attributes read from; meshes' vertex arrays are set up to use it.
    void SetInstanceBuffer(GLuint buffer) { instanceBuffer_ = buffer; }

    const GpuMesh* MeshFor(const std::shared_ptr<const engine::Mesh>& mesh);
    GLuint TextureFor(const std::shared_ptr<const Texture2D>& texture);
    GLuint WhiteTexture();
    // Drops everything whose model object is gone.
    void Collect();
    size_t meshCount() const { return meshes_.size(); }
    size_t textureCount() const { return textures_.size(); }
    // Counts texture uploads: what was drawn with a texture may look different once it moves.
    unsigned long long textureUploads() const { return textureUploads_; }

private:
    void Upload(GpuMesh& gpu, const engine::Mesh& mesh);
    void Upload(GpuTexture& gpu, const Texture2D& texture);

    std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture2D*, GpuTexture> textures_;
    std::vector<uint8_t> staging_;  // reused between uploads
    GLuint white_ = 0;
    unsigned long long textureUploads_ = 0;
    GLuint instanceBuffer_ = 0;
};

// Points the per-instance attributes of the bound vertex array at `offset` in the instance buffer.
void BindInstanceAttributes(GLuint instanceBuffer, size_t offset);

// One instance as the mesh shaders read it.
struct InstanceData {
    float model[16];
    float tint[4];
    float uvTransform[4];
    float params[4];
};

}  // namespace engine::gl
