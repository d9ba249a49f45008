#pragma once
// The OpenGL renderer behind RenderWorld, for a window's OpenGL 3.3 core context (its shaders also build for
// OpenGL ES 3.0). Each camera's meshes are gathered between BeginCamera and EndCamera and drawn there: first
// into the sun's shadow map, then lit (directional light with shadows, hemispheric ambient) into the 3D view;
// shadow-only materials are drawn into the map alone.
// Opaque meshes with the same geometry and texture are drawn together as instances (a classroom's desks,
// chairs and the limbs of its students come to a few dozen draw calls); transparent ones one by one, in
// the order RenderWorld sorted them.
// When the quality level asks for a lower resolution or anti-aliasing, the 3D view is an offscreen
// framebuffer at that scale and sample count, which DrawUI resolves onto the window after drawing the
// world-space canvases into it; otherwise the view is drawn straight into the window. Overlay canvases are
// drawn last, on top, at full resolution. Cameras with a target texture draw into that texture instead.
//
// The backend follows QualitySettings by itself from construction on. It needs the window's context to be
// current for its whole life, from Initialize to destruction.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/IRenderBackend.h"
#include "platform/render/gl/GlFramebuffer.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlShaderProgram.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/gl/GlUiRenderer.h"
#include "platform/render/gl/RenderQuality.h"

namespace engine {

class GlRenderBackend : public IRenderBackend {
public:
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;  // meshes, shadow casters and interface batches
        int64_t triangles = 0;
        double seconds = 0;           // wall time from BeginFrame to EndFrame
        double threadCpuSeconds = 0;  // the calling thread's CPU time in that span (not the driver's threads)
    };

    // The mesh shader's variants, by these bits.
    static constexpr int kLitVariant = 1, kTexturedVariant = 2, kShadowsVariant = 4, kVertexShadowsVariant = 8,
                         kMeshVariants = 16;

    explicit GlRenderBackend(bool gles = false);
    ~GlRenderBackend() override;

    // Builds the shaders; false (logged) when the driver refuses them.
    bool Initialize();
    // Searched for font files before the system's DejaVu folder.
    void AddFontDirectory(const std::string& directory);

    void SetQuality(const RenderQuality& quality) { quality_ = quality; }
    const RenderQuality& quality() const { return quality_; }
    const Stats& lastFrame() const { return last_; }

    void BeginFrame(const RenderFrameInfo& frame) override;
    void BeginCamera(const CameraView& view) override;
    void DrawMesh(const Mesh& mesh, const Matrix4x4& localToWorld, const Material& material) override;
    void EndCamera() override;
    void DrawUI(const UIDrawList& list) override;
    void EndFrame() override;

private:
    struct Draw {
        const Mesh* mesh;
        Matrix4x4 localToWorld;
        const Material* material;
    };
    // Consecutive instances in the instance buffer that one draw call covers.
    struct Batch {
        const GlGpuMesh* mesh;
        GLuint texture;
        Vector4 texTransform;
        bool lit, mirrored, transparent, castShadows, shadowsOnly, shadowsPerVertex;
        size_t first, count;
        float nearest;  // squared distance from the eye to the nearest instance's origin
    };
    struct Instance {
        Matrix4x4 model;
        Color color;
    };
    void BuildBatches();
    struct SunLight {
        Vector3 direction;
        Vector3 linearColor;
        bool shadows;
        float shadowStrength;
    };
    SunLight CurrentSun() const;
    bool RenderShadowMap(const SunLight& sun, Matrix4x4& lightViewProjection);
    void DrawSky(const CameraView& view);
    void DrawMeshes(const SunLight& sun, bool shadows, const Matrix4x4& lightViewProjection);
    void DrawBatch(const Batch& batch);
    // Switches to a mesh shader variant and gives it this camera's uniforms.
    void UseMeshProgram(int variant);
    void PresentScene();
    void ApplyQualityLevel();

    bool gles_;
    bool ready_ = false;
    RenderQuality quality_;
    int qualityListener_ = -1;
    int maxSamples_ = 0;

    GlShaderProgram meshPrograms_[kMeshVariants];
    GlShaderProgram shadowProgram_, skyProgram_;
    struct FrameUniforms {
        Matrix4x4 viewProjection{1.0f}, lightViewProjection{1.0f};
        float normalOffset = 0;
        Vector3 lightDirection{0}, lightColor{0}, ambientSky{0}, ambientGround{0};
        float shadowStrength = 0;
    } frameUniforms_;
    int activeVariant_ = -1;
    GLint texTransformLocation_ = -1;
    float shadowTexelWorld_ = 0;
    GLuint instanceBuffer_ = 0;
    std::vector<Batch> batches_;
    std::vector<Instance> instances_;
    std::vector<size_t> order_;
    GLuint emptyVao_ = 0;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    GlUiRenderer ui_;
    GlFramebuffer scene_, resolve_;
    GLuint shadowFramebuffer_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    // The window camera's last shadow map: the frame it was drawn in and the light's view it was drawn with.
    int64_t keptShadowFrame_ = -1;
    const Camera* keptShadowCamera_ = nullptr;
    Matrix4x4 keptLightViewProjection_{1.0f};

    RenderFrameInfo frame_;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    bool windowHasDepth_ = false;
    bool direct_ = false;  // this frame's 3D view is drawn straight into the window
    GLuint sceneFramebuffer() const { return direct_ ? 0 : scene_.id(); }
    // The frame's 3D view is cleared once something is drawn into it, so a camera clearing it whole anyway
    // spares the second pass over every pixel.
    bool sceneClearPending_ = false;
    void ClearSceneIfPending();
    float appliedScale_ = 1.0f;
    CameraView view_;
    std::vector<Draw> draws_;
    Stats current_, last_;
    int64_t unflushedTriangles_ = 0;
    double frameStart_ = 0, frameStartCpu_ = 0;
};

}  // namespace engine
