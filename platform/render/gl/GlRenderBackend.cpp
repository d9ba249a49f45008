/*
 * Draws a frame's cameras and then its user interface with OpenGL or OpenGL ES. DrawMesh only
 * records; EndCamera sorts the recorded draws into instanced batches, renders or reuses the shadow
 * map, then draws opaque meshes, sky and transparent meshes in that order. The scene goes straight
 * to the window when nothing needs scaling or anti-aliasing, otherwise to an offscreen buffer that
 * DrawUI copies to the window between world-space canvases and overlays. The calls must run as
 * Initialize once, then per frame BeginFrame, BeginCamera, DrawMesh and EndCamera for each camera,
 * DrawUI, EndFrame. Passes share batches, the instance buffer and OpenGL state, so each sets or
 * restores what the next relies on.
 */
#include "platform/render/gl/GlRenderBackend.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <ctime>
#include <limits>

#include "platform/app/QualitySettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlShaders.h"

namespace engine {

namespace {

// In frames. EndFrame looks only at every 60th frame, so an unused copy can stay somewhat longer
// than this.
constexpr int64_t kEvictAfterFrames = 300;
constexpr int64_t kFlushTriangles = 4000;

// A steady clock does not jump when the system time is set; only differences between two readings
// mean anything.
double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Counts only the calling thread's processor time, without waits or other threads' work, so both
// readings of a difference must come from the same thread.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The mesh shaders' gamma of 2 (see GlShaders.cpp).
Vector3 ToLinear(const Color& c) {
    // Negative channels are cut to 0 before squaring, or -0.5 would come out as bright as 0.5,
    // both 0.25.
    auto f = [](float v) { return std::max(v, 0.0f) * std::max(v, 0.0f); };
    return {f(c.r), f(c.g), f(c.b)};
}

// The lines put in front of both shader sources, one per bit set in the variant: lit with
// per-fragment shadows gives LIT and SHADOWS.
std::string MeshDefines(int variant) {
    std::string d;
    if (variant & GlRenderBackend::kLitVariant) d += "#define LIT\n";
    if (variant & GlRenderBackend::kTexturedVariant) d += "#define TEXTURED\n";
    if (variant & GlRenderBackend::kShadowsVariant) d += "#define SHADOWS\n";
    if (variant & GlRenderBackend::kVertexShadowsVariant) d += "#define VERTEX_SHADOWS\n";
    return d;
}

// Rounds to the nearest pixel but never to nothing: 1080 at 0.75 gives 810, while 1 at 0.25 would
// round to 0 and gives 1.
int ScaledExtent(float v, float scale) {
    return std::max(1, static_cast<int>(std::lround(v * scale)));
}

}  // namespace

GlRenderBackend::GlRenderBackend(bool gles) : gles_(gles) {}

// Deletes OpenGL objects, so the context must still be current. The quality listener captured this
// object and has to go with it.
GlRenderBackend::~GlRenderBackend() {
    if (qualityListener_ >= 0) QualitySettings::RemoveChangeListener(qualityListener_);
    if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

// Returns false as soon as a shader program fails to build, before any buffer is made or listener
// added; ready_ then stays false and the drawing calls return early.
bool GlRenderBackend::Initialize() {
    ready_ = true;
    for (int v = 0; v < kMeshVariants; ++v) {
        // Shadows are only ever looked up by lit surfaces, and either per fragment or per vertex.
        const bool shadowed = v & (kShadowsVariant | kVertexShadowsVariant);
        const bool both = (v & kShadowsVariant) && (v & kVertexShadowsVariant);
        // Skipped variants have no program. DrawMeshes must not ask for one, and does not: it adds
        // a shadow bit only to lit batches, and only one of the two.
        if (shadowed && (!(v & kLitVariant) || both)) continue;
        const std::string vertex = MeshDefines(v) + glsl::kMeshVertex;
        const std::string fragment = MeshDefines(v) + glsl::kMeshFragment;
        // Once one build has failed, the short circuit skips the remaining ones.
        ready_ = ready_ && meshPrograms_[v].Build("mesh" + std::to_string(v), vertex.c_str(), fragment.c_str(), gles_);
    }
    ready_ = ready_ && shadowProgram_.Build("shadow", glsl::kShadowVertex, glsl::kShadowFragment, gles_) &&
             skyProgram_.Build("sky", glsl::kSkyVertex, glsl::kSkyFragment, gles_) && ui_.Initialize(gles_);
    if (!ready_) return false;
    // A core profile refuses to draw without a vertex array bound, even when no attribute is read,
    // as for the sky.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceBuffer_);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    // When the query fails or the window has fewer than 16 depth bits, BeginFrame does not choose
    // the direct path and the scene gets an offscreen depth buffer instead.
    windowHasDepth_ = glGetError() == GL_NO_ERROR && depthBits >= 16;

    // The listener only hears of later changes, so the level already in force is applied here
    // first.
    ApplyQualityLevel();
    qualityListener_ = QualitySettings::AddChangeListener([this](int, bool) { ApplyQualityLevel(); });
    Log::Info(std::string("GlRenderBackend: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

// Replaces all settings at once, including a shadows flag that RenderShadowMap turned off, so
// shadows are tried again after a level change if the new level has them.
void GlRenderBackend::ApplyQualityLevel() {
    quality_ =
        RenderQuality::ForLevel(QualitySettings::GetQualityLevel(), static_cast<int>(QualitySettings::names().size()));
}

void GlRenderBackend::AddFontDirectory(const std::string& directory) {
    ui_.fonts().AddSearchDirectory(directory);
}

void GlRenderBackend::BeginFrame(const RenderFrameInfo& frame) {
    frameStart_ = NowSeconds();
    frameStartCpu_ = ThreadCpuSeconds();
    frame_ = frame;
    current_ = Stats{};
    unflushedTriangles_ = 0;
    if (!ready_ || frame.screenWidth < 1 || frame.screenHeight < 1) return;
    // The scene is never drawn larger than the window: 1920 by 1080 at a scale of 0.5 becomes 960
    // by 540, and scales below 0.25 count as 0.25.
    appliedScale_ = std::clamp(quality_.resolutionScale, 0.25f, 1.0f);
    sceneWidth_ = ScaledExtent(static_cast<float>(frame.screenWidth), appliedScale_);
    sceneHeight_ = ScaledExtent(static_cast<float>(frame.screenHeight), appliedScale_);
    int samples = std::min(quality_.msaaSamples, maxSamples_);
    // Drawing directly saves the copy in PresentScene, but the window can only stand in for the
    // scene buffer with the same size, its own depth and no requested samples.
    direct_ = windowHasDepth_ && samples == 0 && sceneWidth_ == frame.screenWidth && sceneHeight_ == frame.screenHeight;
    // A refused sample count is halved until one is accepted, 8 then 4, 2, 1 and 0; at 0 the loop
    // ends whatever the answer.
    if (!direct_) {
        while (!scene_.Ensure(sceneWidth_, sceneHeight_, samples, true) && samples > 0) samples /= 2;
        // OpenGL does not allow a multisampled blit to change size, so samples are first resolved
        // into this buffer of equal size. Only colour is copied, hence no depth.
        if (samples > 0) resolve_.Ensure(sceneWidth_, sceneHeight_, 0, false);
    }
    // The clear is put off until something draws into the scene, so that EndCamera can merge it
    // with a camera's own clear.
    sceneClearPending_ = true;
}

// Clears the whole scene at most once a frame; whoever draws into it first calls this.
void GlRenderBackend::ClearSceneIfPending() {
    if (!sceneClearPending_) return;
    sceneClearPending_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer());
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    // glClear obeys the scissor rectangle and the depth mask, so both are opened up or parts of
    // the last frame would remain.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderBackend::BeginCamera(const CameraView& view) {
    view_ = view;
    draws_.clear();
}

// Keeps pointers to the mesh and the material but copies the matrix, so both objects must stay
// alive and in place until EndCamera.
void GlRenderBackend::DrawMesh(const Mesh& mesh, const Matrix4x4& localToWorld, const Material& material) {
    draws_.push_back({&mesh, localToWorld, &material});
}

// The main light, or the render settings' default sun when the scene has none; that default casts
// shadows at a strength of 0.75.
GlRenderBackend::SunLight GlRenderBackend::CurrentSun() const {
    const RenderSettings& settings = RenderSettings::Current();
    SunLight sun;
    if (Light* light = Light::main()) {
        sun.direction = Vec::Normalized(light->direction());
        sun.linearColor = ToLinear(light->color) * light->intensity;
        sun.shadows = light->shadows != LightShadows::None;
        sun.shadowStrength = Mathf::Clamp01(light->shadowStrength);
    } else {
        sun.direction = Vec::Normalized(settings.defaultSunDirection);
        sun.linearColor = ToLinear(settings.defaultSunColor) * settings.defaultSunIntensity;
        sun.shadows = true;
        sun.shadowStrength = 0.75f;
    }
    // RenderShadowMap builds its view along this direction, which a zero vector would leave
    // undefined.
    if (sun.direction == Vector3(0)) sun.direction = Vec::down;
    return sun;
}

// Draws the depth of the shadow casters as seen from the sun. Needs batches_ and the instance
// buffer from BuildBatches. On failure it returns false and leaves lightViewProjection as it was.
bool GlRenderBackend::RenderShadowMap(const SunLight& sun, Matrix4x4& lightViewProjection) {
    const int size = quality_.shadowMapSize;
    // Storage is made anew only when the size changes. A failure sets the stored size to 0, so the
    // next attempt goes through the setup again.
    if (shadowSize_ != size) {
        if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Beyond the map is lit: the lookup needs no test of its own for it (OpenGL ES has no border colour
        // and clamps to the edge instead).
        const GLint wrap = gles_ ? GL_CLAMP_TO_EDGE : GL_CLAMP_TO_BORDER;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (!gles_) {
            const float border[4] = {1, 1, 1, 1};
            glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        }
        // Lookups return the result of comparing a reference depth with the stored one instead of
        // the depth itself. The reference passes when it is not farther, so the border depth of 1
        // counts as lit.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFramebuffer_) glGenFramebuffers(1, &shadowFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        const GLenum none = GL_NONE;
        // The framebuffer has depth only; with no colour attachment, drawing to and reading from
        // colour are switched off.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("GlRenderBackend: shadow map not supported; drawing without shadows");
            quality_.shadows = false;
            shadowSize_ = 0;
            return false;
        }
        shadowSize_ = size;
    }

    // An orthographic box around the part of the view nearest the camera, where shadows matter.
    const float distance = std::max(RenderSettings::Current().shadowDistance, 1.0f);
    const Vector3 eye = view_.position;
    const Vector3 forward = view_.camera ? view_.camera->transform()->forward() : Vec::forward;
    // With a shadow distance of 40 the centre lies 18 ahead of the eye and the radius is 24, so
    // along the view shadows reach from 6 behind the eye to 42 ahead.
    const Vector3 centre = eye + forward * (distance * 0.45f);
    const float radius = distance * 0.6f;
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // sun uses the forward axis.
    const Vector3 up = std::fabs(sun.direction.y) > 0.99f ? Vec::forward : Vec::up;
    // The light's eye stands two radii before the centre and the far plane lies at four, so
    // casters up to two radii towards the sun are still caught.
    const Matrix4x4 view = glm::lookAt(centre - sun.direction * (radius * 2.0f), centre, up);
    Matrix4x4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
    // Move the box in whole texels so shadow edges do not crawl while the camera moves.
    Vector4 origin = projection * view * Vector4(0, 0, 0, 1);
    // Half the map size turns clip coordinates, -1 to 1, into texels. At size 2048 the world
    // origin at x = 0.10025 falls on texel 102.656; rounding to 103 moves the box by 0.344 texels,
    // or 0.000336 in clip units.
    const float half = static_cast<float>(size) * 0.5f;
    Vector2 texel(origin.x * half, origin.y * half);
    Vector2 snap = (glm::round(texel) - texel) / half;
    // An orthographic projection leaves w at 1, so a translation applied after it shifts clip
    // coordinates directly.
    projection = glm::translate(Matrix4x4(1), Vector3(snap, 0)) * projection;
    lightViewProjection = projection * view;
    // World size of one texel, from which DrawMeshes derives its normal offset; distance 40 at
    // size 2048 gives 48 / 2048, about 0.023.
    shadowTexelWorld_ = 2.0f * radius / static_cast<float>(size);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);  // the light's view may mirror the scene, and thin props need both faces
    glDisable(GL_BLEND);
    // Pushes the stored depths away from the light, more on steep slopes, so that lit surfaces do
    // not shadow themselves through rounding.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    shadowProgram_.Use();
    shadowProgram_.Set("uLightViewProjection", lightViewProjection);
    for (const Batch& b : batches_) {
        // Batches that are shadows only do pass here, because keyOf sets castShadows for them too.
        if (b.transparent || !b.lit || !b.castShadows) continue;
        DrawBatch(b);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

void GlRenderBackend::DrawSky(const CameraView& view) {
    const RenderSettings& s = RenderSettings::Current();
    // Only where no opaque mesh was drawn: the triangle lies on the far plane.
    glEnable(GL_DEPTH_TEST);
    // The cleared depth is 1, the same as the far plane, so a strict less-than would reject the
    // sky everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    skyProgram_.Use();
    skyProgram_.Set("uInverseViewProjection", glm::inverse(view.projection * view.view));
    // Sky colours are passed unchanged, not through ToLinear like mesh and light colours.
    skyProgram_.Set("uZenith", Vector3(s.skyZenithColor.r, s.skyZenithColor.g, s.skyZenithColor.b));
    skyProgram_.Set("uHorizon", Vector3(s.skyHorizonColor.r, s.skyHorizonColor.g, s.skyHorizonColor.b));
    skyProgram_.Set("uGround", Vector3(s.groundColor.r, s.groundColor.g, s.groundColor.b));
    // No vertex data is supplied, so the shader has to make the triangle's three corners itself.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++current_.drawCalls;
    // Depth writes are restored because glClear and later opaque meshes depend on them.
    glDepthMask(GL_TRUE);
}

// Turns the recorded draws into batches of consecutive instances: each draw gets a key, equal
// opaque keys are sorted next to each other and merged, and all instances are uploaded in one
// buffer that both the shadow and the colour pass read.
void GlRenderBackend::BuildBatches() {
    batches_.clear();
    instances_.clear();
    // Opaque draws grouped by what a draw call can share; transparent ones keep their back-to-front order.
    auto keyOf = [this](const Draw& d, const GlGpuMesh* mesh) {
        const Material& m = *d.material;
        Batch b{};
        b.mesh = mesh;
        b.texture = m.mainTexture ? textures_.Get(*m.mainTexture, frame_.frame) : 0;
        b.texTransform = Vector4(m.mainTextureScale, m.mainTextureOffset);
        // Lighting needs normals, so a mesh without them is drawn unlit whatever its material
        // says.
        b.lit = !m.unlit && mesh->hasNormals;
        // A negative determinant means the transform flips handedness, as a scale of (-1, 1, 1)
        // does; DrawMeshes then reverses the front face.
        b.mirrored = glm::determinant(glm::mat3(d.localToWorld)) < 0;
        b.transparent = m.transparent;
        b.castShadows = m.castShadows || m.shadowsOnly;
        b.shadowsOnly = m.shadowsOnly;
        b.shadowsPerVertex = m.shadowsPerVertex;
        // Squared distance to the object's origin, not to its nearest surface; enough for
        // ordering.
        b.nearest = Vec::SqrMagnitude(Vector3(d.localToWorld[3]) - view_.position);
        return b;
    };
    std::vector<std::pair<Batch, size_t>> keyed;
    keyed.reserve(draws_.size());
    for (size_t i = 0; i < draws_.size(); ++i) {
        const GlGpuMesh* mesh = meshes_.Get(*draws_[i].mesh, frame_.frame);
        // Meshes without triangles have no GPU copy and drop out here. The index leads back to the
        // draw after sorting.
        if (mesh) keyed.emplace_back(keyOf(draws_[i], mesh), i);
    }
    // Transparent draws never match, not even each other, so each keeps a batch of its own and its
    // place in the order.
    auto sameBatch = [](const Batch& a, const Batch& b) {
        return a.mesh == b.mesh && a.texture == b.texture && a.texTransform == b.texTransform && a.lit == b.lit &&
               a.mirrored == b.mirrored && a.castShadows == b.castShadows && a.shadowsOnly == b.shadowsOnly &&
               a.shadowsPerVertex == b.shadowsPerVertex && !a.transparent && !b.transparent;
    };
    // Must be stable: transparent draws are not sorted here, so they blend correctly only if they
    // were submitted back to front and stay that way.
    auto opaqueEnd = std::stable_partition(keyed.begin(), keyed.end(), [](auto& k) { return !k.first.transparent; });
    // Merging only looks at neighbours, so every property sameBatch compares must also be sorted
    // on, ahead of distance. A property added to one and not the other would split or mix batches.
    std::stable_sort(keyed.begin(), opaqueEnd, [](auto& x, auto& y) {
        const Batch& a = x.first;
        const Batch& b = y.first;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.lit != b.lit) return a.lit < b.lit;
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        if (a.castShadows != b.castShadows) return a.castShadows < b.castShadows;
        if (a.shadowsOnly != b.shadowsOnly) return a.shadowsOnly < b.shadowsOnly;
        if (a.shadowsPerVertex != b.shadowsPerVertex) return a.shadowsPerVertex < b.shadowsPerVertex;
        // The four components are read as consecutive floats, to give the vectors an order.
        const float* ta = &a.texTransform.x;
        const float* tb = &b.texTransform.x;
        if (!std::equal(ta, ta + 4, tb)) return std::lexicographical_compare(ta, ta + 4, tb, tb + 4);
        // Within a batch nearest first too (see below): a classroom's students are one batch per part.
        return a.nearest < b.nearest;
    });
    for (auto& [key, index] : keyed) {
        const Draw& d = draws_[index];
        // Draws with keys A, A, B give a batch starting at instance 0 with count 2 and one
        // starting at 2 with count 1. Since a batch holds its start, batches can be reordered
        // later without moving instances.
        if (batches_.empty() || !sameBatch(batches_.back(), key)) {
            batches_.push_back(key);
            batches_.back().first = instances_.size();
            batches_.back().count = 0;
        }
        const Color& c = d.material->color;
        const Vector3 linear = ToLinear(c);
        instances_.push_back({d.localToWorld, Color(linear.x, linear.y, linear.z, c.a)});
        ++batches_.back().count;
    }
    // Opaque batches nearest first, by their nearest instance: what is close hides what is behind before the
    // latter is shaded (the depth test runs ahead of the fragment shader), so a land reaching to the horizon
    // or the next room costs little once the room around the camera is drawn.
    const Vector3 eye = view_.position;
    for (Batch& b : batches_) {
        b.nearest = std::numeric_limits<float>::max();
        for (size_t i = b.first; i < b.first + b.count; ++i)
            b.nearest = std::min(b.nearest, Vec::SqrMagnitude(Vector3(instances_[i].model[3]) - eye));
    }
    // Opaque batches already come first, so this only finds where they end; the transparent ones
    // after it stay untouched.
    auto opaqueBatchesEnd =
        std::stable_partition(batches_.begin(), batches_.end(), [](const Batch& b) { return !b.transparent; });
    std::stable_sort(batches_.begin(), opaqueBatchesEnd,
                     [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Fresh storage for each camera lets the driver keep the old contents for draws still waiting
    // to run, instead of stalling on them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);
}

// Draws all instances of a batch with whichever program is in use. The attribute pointers are
// moved to the batch's first instance, as core OpenGL ES has no draw call with a base instance.
void GlRenderBackend::DrawBatch(const Batch& b) {
    glBindVertexArray(b.mesh->vao);
    // glVertexAttribPointer records the buffer bound at that moment, so this must come before the
    // pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const size_t base = b.first * sizeof(Instance);
    // A matrix attribute takes four locations, one per column, each 16 bytes after the last; this
    // relies on the matrix being the first member of Instance.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(GlMeshCache::kInstanceModelLocation + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + column * sizeof(Vector4)));
    glVertexAttribPointer(GlMeshCache::kInstanceColorLocation, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
    ++current_.drawCalls;
    // 36 indices make 12 triangles, so 50 instances count as 600; widened first so that large
    // batches do not overflow.
    const int64_t triangles = static_cast<int64_t>(b.mesh->indexCount / 3) * static_cast<int64_t>(b.count);
    current_.triangles += triangles;
    // A software rasteriser bins a frame's triangles on this thread and shades them on its own threads once
    // they are flushed, each waiting for the other; flushed every few thousand triangles, the shading of one
    // part runs while the next is binned. On a GPU a flush only hands over the commands sooner.
    unflushedTriangles_ += triangles;
    // The count runs on across batches, passes and cameras: with batches of 600 triangles the
    // seventh, reaching 4200, triggers the flush.
    if (unflushedTriangles_ >= kFlushTriangles) {
        glFlush();
        unflushedTriangles_ = 0;
    }
}

// Uniform values belong to a program, so the camera's values are set again at each switch. The
// early return is only right while frameUniforms_ is unchanged and no other program was used;
// otherwise activeVariant_ must be reset to -1 first.
void GlRenderBackend::UseMeshProgram(int variant) {
    if (variant == activeVariant_) return;
    activeVariant_ = variant;
    GlShaderProgram& p = meshPrograms_[variant];
    p.Use();
    const FrameUniforms& f = frameUniforms_;
    p.Set("uViewProjection", f.viewProjection);
    p.Set("uLightViewProjection", f.lightViewProjection);
    p.Set("uNormalOffset", f.normalOffset);
    p.Set("uLightDirection", f.lightDirection);
    p.Set("uLightColor", f.lightColor);
    p.Set("uAmbientSky", f.ambientSky);
    p.Set("uAmbientGround", f.ambientGround);
    p.Set("uShadowStrength", f.shadowStrength);
    p.Set("uTexture", 0);
    p.Set("uShadowMap", 1);
    // Looked up per program, since the same uniform can have a different location in each;
    // DrawMeshes sets it for every batch.
    texTransformLocation_ = p.Uniform("uTexTransform");
}

void GlRenderBackend::DrawMeshes(const SunLight& sun, bool shadows, const Matrix4x4& lightViewProjection) {
    const RenderSettings& s = RenderSettings::Current();
    frameUniforms_ = FrameUniforms{view_.projection * view_.view, lightViewProjection,
                                   // about a texel and a half of the map, in world units
                                   shadows ? 1.5f * shadowTexelWorld_ : 0.0f, sun.direction, sun.linearColor,
                                   ToLinear(s.ambientSkyColor) * s.ambientIntensity,
                                   ToLinear(s.ambientGroundColor) * s.ambientIntensity, sun.shadowStrength};
    // A new camera has new uniforms, so even the variant used last must be loaded again.
    activeVariant_ = -1;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture_ : 0);
    // Unit 0 stays active so that the texture binds in the loop do not replace the shadow map on
    // unit 1.
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    bool blending = false;
    // Counts as drawn from the start when the camera wants no sky.
    bool skyDrawn = view_.clearFlags != CameraClearFlags::Skybox;
    for (const Batch& b : batches_) {
        if (b.shadowsOnly) continue;
        // The sky goes in before the first transparent batch, which would otherwise blend with the
        // bare background. It comes ahead of the blend switch because DrawSky turns blending off
        // and depth writes on.
        if (b.transparent && !skyDrawn) {
            DrawSky(view_);
            skyDrawn = true;
            activeVariant_ = -1;
        }
        if (b.transparent != blending) {
            blending = b.transparent;
            if (blending) {
                glEnable(GL_BLEND);
                // Alpha uses a source factor of one: a half transparent surface over an opaque
                // pixel leaves 0.5 + 0.5 = 1, where the colour's factor would leave 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // Transparent surfaces are tested against depth but do not write it, so they
                // cannot hide one another.
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
        }
        // Ribbons and other meshes without normals are seen from both sides.
        if (b.mesh->hasNormals) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            // The engine's meshes wind clockwise seen from the front; a mirroring transform turns that around.
            glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
        }
        const int shadowVariant = b.shadowsPerVertex ? kVertexShadowsVariant : kShadowsVariant;
        UseMeshProgram((b.lit ? kLitVariant : 0) | (b.texture ? kTexturedVariant : 0) |
                       (b.lit && shadows ? shadowVariant : 0));
        glUniform4f(texTransformLocation_, b.texTransform.x, b.texTransform.y, b.texTransform.z, b.texTransform.w);
        if (b.texture) glBindTexture(GL_TEXTURE_2D, b.texture);
        DrawBatch(b);
    }
    // Reached when the camera had no transparent batch, or nothing to draw at all.
    if (!skyDrawn) DrawSky(view_);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CW);
}

void GlRenderBackend::EndCamera() {
    if (!ready_ || sceneWidth_ < 1) return;
    ++current_.cameras;
    const SunLight sun = CurrentSun();
    Matrix4x4 lightViewProjection(1.0f);
    // Comes first because the shadow map is drawn from these batches.
    BuildBatches();
    bool shadows = false;
    if (quality_.shadows && sun.shadows && !batches_.empty()) {
        // A window camera keeps its map between frames; a camera drawing into a texture draws its own over it.
        const bool kept = !view_.target && view_.camera == keptShadowCamera_ && shadowSize_ == quality_.shadowMapSize &&
                          keptShadowFrame_ >= 0 && frame_.frame > keptShadowFrame_ &&
                          frame_.frame - keptShadowFrame_ < std::max(quality_.shadowRefreshFrames, 1);
        // With a refresh of 3, a map drawn in frame 10 serves frames 11 and 12 and is redrawn in
        // 13; a refresh of 1 or less redraws it every frame. The kept matrix goes with the kept
        // map, as the camera may have moved since.
        if (kept) {
            lightViewProjection = keptLightViewProjection_;
            shadows = true;
        } else {
            shadows = RenderShadowMap(sun, lightViewProjection);
            // After a failure or a camera with a target, -1 marks the map as not reusable, so the
            // next window camera draws its own.
            keptShadowFrame_ = shadows && !view_.target ? frame_.frame : -1;
            keptLightViewProjection_ = lightViewProjection;
            keptShadowCamera_ = view_.camera;
        }
    }

    GLint x, y, w, h;
    CameraClearFlags clearFlags = view_.clearFlags;
    Color background = view_.backgroundColor;
    if (view_.target) {
        const GlTextureCache::RenderTarget target = textures_.TargetFor(*view_.target, frame_.frame);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        // A texture target has its own size, so its rectangle is used as it is; only the window's
        // cameras follow the resolution scale.
        x = static_cast<GLint>(view_.pixelRect.x);
        y = static_cast<GLint>(view_.pixelRect.y);
        w = static_cast<GLint>(view_.pixelRect.width);
        h = static_cast<GLint>(view_.pixelRect.height);
    } else {
        x = static_cast<GLint>(std::lround(view_.pixelRect.x * appliedScale_));
        y = static_cast<GLint>(std::lround(view_.pixelRect.y * appliedScale_));
        w = ScaledExtent(view_.pixelRect.width, appliedScale_);
        h = ScaledExtent(view_.pixelRect.height, appliedScale_);
        // A camera over the whole view that clears it anyway takes the frame's clear into its own: a software
        // rasteriser writes every cleared pixel, and the frame's clear alone would be written out on its own
        // when the shadow map is drawn in between.
        const bool wholeView = x == 0 && y == 0 && w == sceneWidth_ && h == sceneHeight_;
        if (wholeView && (clearFlags == CameraClearFlags::Skybox || clearFlags == CameraClearFlags::SolidColor)) {
            if (clearFlags == CameraClearFlags::Skybox) background = Color(0, 0, 0, 1);
            // Changes only the local copy: DrawMeshes reads view_.clearFlags and so still draws
            // the sky over the black.
            clearFlags = CameraClearFlags::SolidColor;
            sceneClearPending_ = false;
        }
        ClearSceneIfPending();
        // Bound again because ClearSceneIfPending binds nothing when no clear is pending, and the
        // shadow pass may have left its own framebuffer bound.
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer());
    }
    glViewport(x, y, w, h);
    // The viewport does not limit glClear; the scissor keeps a camera with a partial view from
    // wiping the others.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (clearFlags) {
        case CameraClearFlags::SolidColor: {
            glClearColor(background.r, background.g, background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Skybox:  // the sky is drawn after the opaque meshes, behind them
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    DrawMeshes(sun, shadows, lightViewProjection);
    glDisable(GL_SCISSOR_TEST);
    draws_.clear();
}

// Copies the offscreen scene to the window, resolving samples first and scaling second. Leaves the
// window's framebuffer bound for the overlays.
void GlRenderBackend::PresentScene() {
    if (direct_) return;
    GLuint source = scene_.id();
    if (scene_.samples() > 0 && resolve_.id()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.id());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.id());
        glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, sceneWidth_, sceneHeight_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        source = resolve_.id();
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At equal sizes nearest filtering copies pixels exactly; linear filtering smooths an enlarged
    // scene.
    const bool scaled = sceneWidth_ != frame_.screenWidth || sceneHeight_ != frame_.screenHeight;
    glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, frame_.screenWidth, frame_.screenHeight,
                      GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Must follow the last camera, because it also presents the scene: anything drawn offscreen after
// that would miss the window.
void GlRenderBackend::DrawUI(const UIDrawList& list) {
    if (!ready_ || sceneWidth_ < 1) return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Without any window camera this frame the scene still holds the last one, and would be
    // presented.
    ClearSceneIfPending();
    // World-space canvases belong to the 3D view: drawn there, behind whatever stands in front of them.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer());
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Canvases are hidden by the scene's depth but write none, so overlapping elements do not cut
    // into each other.
    glDepthMask(GL_FALSE);
    for (const UICanvasBatch& batch : list.canvases)
        if (!batch.overlay) current_.drawCalls += ui_.Draw(batch, textures_, frame_.frame);

    PresentScene();

    // Overlays are drawn at the window's full resolution, whatever the scene's scale.
    glViewport(0, 0, frame_.screenWidth, frame_.screenHeight);
    glDisable(GL_DEPTH_TEST);
    std::vector<const UICanvasBatch*> overlays;
    for (const UICanvasBatch& batch : list.canvases)
        if (batch.overlay) overlays.push_back(&batch);
    // Lower orders are drawn first and end up underneath; the stable sort keeps canvases of equal
    // order as listed.
    std::stable_sort(overlays.begin(), overlays.end(),
                     [](const UICanvasBatch* a, const UICanvasBatch* b) { return a->sortingOrder < b->sortingOrder; });
    for (const UICanvasBatch* batch : overlays) current_.drawCalls += ui_.Draw(*batch, textures_, frame_.frame);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::EndFrame() {
    // Covers a frame in which neither a window camera nor the interface used up the clear.
    if (ready_ && sceneWidth_ >= 1) ClearSceneIfPending();
    if (frame_.frame % 60 == 0) {
        meshes_.Evict(frame_.frame, kEvictAfterFrames);
        textures_.Evict(frame_.frame, kEvictAfterFrames);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Time until the commands are issued; nothing here waits for the GPU to finish them.
    current_.seconds = NowSeconds() - frameStart_;
    current_.threadCpuSeconds = ThreadCpuSeconds() - frameStartCpu_;
    // Published only when complete, so last_ never shows a half-counted frame.
    last_ = current_;
}

}  // namespace engine
