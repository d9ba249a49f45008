/*
 * Turns triangle geometry into a single-tile Detour mesh with Recast and answers nearest-point,
 * path and surface-movement queries on it. Build tries three sources in order of cost: the tile
 * kept from the last build, the cache file, then the full Recast pipeline; whichever yields a tile
 * ends in Adopt, which creates the mesh and query together. The queries share that state through
 * World() and start by snapping their points to a polygon with Nearest, so before a successful
 * Build or after Clear they report failure or hand the input position back.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/Sha256.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

// Longest polygon corridor findPath may return; a longer route is cut off there and CalculatePath
// reports it as incomplete.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 64;
// BuildData sets this bit on walkable polygons and the query filter asks for it, so both sides
// must use the same value.
constexpr unsigned short kWalkableFlag = 1;
// Cache file: magic, tile size, SHA-256 of the tile, tile. Detour trusts tile data completely (its own check
// covers the header only), so a cache file whose tile does not match its digest byte for byte is rebuilt.
constexpr char kCacheMagic[8] = {'C', 'D', 'N', 'A', 'V', '0', '2', '\0'};
// 64 MiB. LoadCache refuses a larger length before allocating memory for it, and SaveCache does
// not write such a tile.
constexpr int32_t kMaxCacheBytes = 64 << 20;

struct DetourDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

// The tile last built or loaded in this run and what it was made from: a scene loaded again (the school, every
// day) hands over the same geometry and settings, and gets the same tile without reading the cache file again.
struct BuiltTile {
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::string settings;
    std::vector<unsigned char> tile;

    // Compares the full arrays rather than a fingerprint, so a hash collision cannot pass off
    // another scene's tile. An empty tile means nothing is kept.
    bool Matches(const NavMeshGeometry& geo, const std::string& key) const {
        return !tile.empty() && settings == key && vertices == geo.vertices() && triangles == geo.triangles();
    }
    void Keep(const NavMeshGeometry& geo, const std::string& key, const unsigned char* data, int size) {
        vertices = geo.vertices();
        triangles = geo.triangles();
        settings = key;
        tile.assign(data, data + size);
    }
    // A copy Detour may own and free.
    unsigned char* Copy() const {
        // Detour releases tile data with dtFree, so the copy has to come from dtAlloc and not from
        // new or the vector. Null when allocation fails.
        auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
        if (data) std::memcpy(data, tile.data(), tile.size());
        return data;
    }
};

// The per-engine mesh and its query object; destroyed with the engine.
class NavMeshWorld {
public:
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh;
    // Holds a raw pointer to the mesh. Declared after it, so that destruction frees the query
    // first.
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
    dtQueryFilter filter;
    // True when the current mesh came from the kept tile as well as from a cache file; false after
    // a full build.
    bool fromCache = false;
    int polys = 0;
    BuiltTile last;

    NavMeshWorld() {
        filter.setIncludeFlags(kWalkableFlag);
        filter.setExcludeFlags(0);
    }

    // Takes ownership of `data` whatever the outcome, so callers must not touch it afterwards. The
    // members change only once both the mesh and the query are initialised.
    bool Adopt(unsigned char* data, int size) {
        std::unique_ptr<dtNavMesh, DetourDeleter> m(dtAllocNavMesh());
        if (!m || dtStatusFailed(m->init(data, size, DT_TILE_FREE_DATA))) {
            // A mesh that failed to initialise has not taken the data over, so it is freed here.
            // After a successful init DT_TILE_FREE_DATA makes the mesh free it, which covers the
            // failure return below.
            dtFree(data);
            return false;
        }
        std::unique_ptr<dtNavMeshQuery, DetourDeleter> q(dtAllocNavMeshQuery());
        // 2048 is the size of the search node pool; a search that runs out of nodes gives a
        // partial path.
        if (!q || dtStatusFailed(q->init(m.get(), 2048))) return false;
        // The const pointer selects Detour's public getTile overload; the non-const one is
        // private. A mesh initialised from one tile keeps it in slot 0.
        const dtNavMesh* cm = m.get();
        const dtMeshTile* tile = cm->getTile(0);
        polys = tile && tile->header ? tile->header->polyCount : 0;
        mesh = std::move(m);
        query = std::move(q);
        return true;
    }

    // `extents` are half sizes of the search box around `p`. Detour reports success with a zero
    // reference when the box holds no polygon, hence the final test; `nearest` is then not filled
    // in.
    bool Nearest(const Vector3& p, const float* extents, dtPolyRef& ref, float* nearest) const {
        if (!query) return false;
        float pos[3] = {p.x, p.y, p.z};
        ref = 0;
        if (dtStatusFailed(query->findNearestPoly(pos, extents, &filter, &ref, nearest))) return false;
        return ref != 0;
    }
};

NavMeshWorld& World() {
    return *Engine::Current().GetOrAddService<NavMeshWorld>();
}

// Runs Recast's whole pipeline; returns Detour tile data (owned by the caller, dtFree) or null.
unsigned char* BuildData(const NavMeshGeometry& geo, const NavMeshBuildSettings& s, int& size) {
    const float* verts = geo.vertices().data();
    const int nverts = static_cast<int>(geo.vertices().size() / 3);
    const int* tris = geo.triangles().data();
    const int ntris = static_cast<int>(geo.triangles().size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast counts in cells, so height and radius round up and climb rounds down, which errs
    // towards more clearance. With the defaults a radius of 0.3 / 0.2 = 1.5 becomes 2 cells, or
    // 0.4 m, and a climb of 0.4 / 0.1 becomes 4.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // The settings give the side of a square in metres while Recast wants an area in cells: 2.0 /
    // 0.2 = 10, squared is 100 cells.
    cfg.minRegionArea = static_cast<int>(rcSqr(s.minRegionSize / cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(rcSqr(s.mergeRegionSize / cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch * 1.0f;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    // Frees whatever intermediate results exist at each early return. The finished tile is a
    // separate allocation, so it outlives them.
    struct Owned {
        rcHeightfield* hf = nullptr;
        rcCompactHeightfield* chf = nullptr;
        rcContourSet* cset = nullptr;
        rcPolyMesh* pmesh = nullptr;
        rcPolyMeshDetail* dmesh = nullptr;
        ~Owned() {
            rcFreeHeightField(hf);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(cset);
            rcFreePolyMesh(pmesh);
            rcFreePolyMeshDetail(dmesh);
        }
    } o;

    o.hf = rcAllocHeightfield();
    if (!o.hf || !rcCreateHeightfield(&ctx, *o.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    // Zero means unwalkable, and marking changes only triangles within the slope limit. Steeper
    // ones are still rasterised, so walls block the space they fill.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *o.hf, cfg.walkableClimb)) return nullptr;
    // This filter makes low obstacles within climbing height walkable, so it runs before the two
    // that take away ledges and spans without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *o.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *o.hf);

    o.chf = rcAllocCompactHeightfield();
    if (!o.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf, *o.chf))
        return nullptr;
    // Shrinks the walkable area by the agent's radius, so that queries can treat the agent as a
    // point without its body entering walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *o.chf)) return nullptr;
    // The region builder floods outwards using these distances, so they must be computed first.
    // Its border size of 0 suits a mesh made of one tile.
    if (!rcBuildDistanceField(&ctx, *o.chf)) return nullptr;
    if (!rcBuildRegions(&ctx, *o.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
    o.cset = rcAllocContourSet();
    if (!o.cset || !rcBuildContours(&ctx, *o.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *o.cset)) return nullptr;
    o.pmesh = rcAllocPolyMesh();
    if (!o.pmesh || !rcBuildPolyMesh(&ctx, *o.cset, cfg.maxVertsPerPoly, *o.pmesh)) return nullptr;
    o.dmesh = rcAllocPolyMeshDetail();
    if (!o.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *o.pmesh, *o.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *o.dmesh))
        return nullptr;
    if (o.pmesh->npolys == 0) return nullptr;
    // Detour's filter passes a polygon only if it has an included flag, so without this step
    // queries would find nothing.
    for (int i = 0; i < o.pmesh->npolys; ++i)
        o.pmesh->flags[i] = o.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams p{};
    p.verts = o.pmesh->verts;
    p.vertCount = o.pmesh->nverts;
    p.polys = o.pmesh->polys;
    p.polyAreas = o.pmesh->areas;
    p.polyFlags = o.pmesh->flags;
    p.polyCount = o.pmesh->npolys;
    p.nvp = o.pmesh->nvp;
    p.detailMeshes = o.dmesh->meshes;
    p.detailVerts = o.dmesh->verts;
    p.detailVertsCount = o.dmesh->nverts;
    p.detailTris = o.dmesh->tris;
    p.detailTriCount = o.dmesh->ntris;
    // World units here, unlike the cell counts in `cfg`.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, o.pmesh->bmin);
    rcVcopy(p.bmax, o.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&p, &data, &size)) return nullptr;
    return data;
}

// Geometry and settings are both in the name, so a change to either leads to a different file. The
// default settings end it in "0.2_0.1_1.8_0.3_0.4_45_2_8.bin".
std::filesystem::path CachePath(const std::string& dir, const NavMeshGeometry& geo, const NavMeshBuildSettings& s) {
    return std::filesystem::path(dir) / ("navmesh-" + geo.Fingerprint() + "-" + s.Key() + ".bin");
}

std::optional<Sha256::Digest> DigestOf(const unsigned char* data, int size) {
    return Sha256::Compute(std::string_view(reinterpret_cast<const char*>(data), static_cast<size_t>(size)));
}

// Returns a dtAlloc block owned by the caller, or null for a file that is absent, malformed or cut
// short. `size` is written only on success.
unsigned char* LoadCache(const std::filesystem::path& path, int& size) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    char magic[8];
    int32_t n = 0;
    Sha256::Digest stored{};
    if (!in.read(magic, 8) || std::memcmp(magic, kCacheMagic, 8) != 0) return nullptr;
    if (!in.read(reinterpret_cast<char*>(&n), sizeof n) || n <= 0 || n > kMaxCacheBytes) return nullptr;
    if (!in.read(reinterpret_cast<char*>(stored.data()), static_cast<std::streamsize>(stored.size()))) return nullptr;
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(n), DT_ALLOC_PERM));
    if (!data) return nullptr;
    // The peek rejects a file with extra bytes after the tile.
    const bool whole = in.read(reinterpret_cast<char*>(data), n) && in.peek() == std::char_traits<char>::eof();
    // DigestOf gives an optional; an empty one compares unequal to `stored`, so a digest that
    // could not be computed counts as a mismatch.
    if (!whole || DigestOf(data, n) != stored) {
        dtFree(data);
        return nullptr;
    }
    size = n;
    return data;
}

// Failures are silent because the cache is optional: the mesh just built is used either way.
void SaveCache(const std::filesystem::path& path, const unsigned char* data, int size) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    auto tmp = path;
    // Written under a temporary name and renamed at the end, so an interrupted write does not
    // leave a partial file under the name LoadCache opens. The inner block closes the stream
    // before the rename.
    tmp += ".part";
    {
        const std::optional<Sha256::Digest> digest = DigestOf(data, size);
        if (!digest || size > kMaxCacheBytes) return;
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return;
        int32_t n = size;
        out.write(kCacheMagic, 8);
        out.write(reinterpret_cast<const char*>(&n), sizeof n);
        out.write(reinterpret_cast<const char*>(digest->data()), static_cast<std::streamsize>(digest->size()));
        out.write(reinterpret_cast<const char*>(data), size);
        if (!out) return;
    }
    std::filesystem::rename(tmp, path, ec);
}

}  // namespace

std::string NavMeshBuildSettings::Key() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%g_%g_%g_%g_%g_%g_%g_%g", cellSize, cellHeight, agentHeight, agentRadius,
                  agentMaxClimb, agentMaxSlope, minRegionSize, mergeRegionSize);
    return buf;
}

bool NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                    const std::string& cacheDirectory) {
    auto& w = World();
    // The old mesh goes first, so a failed build leaves no mesh rather than that of a previous
    // scene.
    w.mesh.reset();
    w.query.reset();
    w.fromCache = false;
    w.polys = 0;
    if (geometry.empty()) {
        Log::Error("navigation mesh: no geometry to build from");
        return false;
    }
    const std::string key = settings.Key();
    if (w.last.Matches(geometry, key)) {
        if (unsigned char* data = w.last.Copy(); data && w.Adopt(data, static_cast<int>(w.last.tile.size()))) {
            w.fromCache = true;
            return true;
        }
    }
    std::filesystem::path cache;
    if (!cacheDirectory.empty()) {
        cache = CachePath(cacheDirectory, geometry, settings);
        int size = 0;
        if (unsigned char* data = LoadCache(cache, size)) {
            // Keep must come before Adopt, which may free `data` on failure. If Adopt does fail,
            // `last` is emptied again so that a rejected tile is not offered to the next Build.
            w.last.Keep(geometry, key, data, size);
            if (w.Adopt(data, size)) {
                w.fromCache = true;
                return true;
            }
            w.last = {};
        }
        std::error_code error;
        // Reached only when loading or adopting failed, so a file that exists here was unusable;
        // the build below replaces it.
        if (std::filesystem::exists(cache, error))
            Log::Warning("navigation mesh: ignoring a broken cache file " + cache.string());
    }
    int size = 0;
    unsigned char* data = BuildData(geometry, settings, size);
    if (!data) {
        Log::Error("navigation mesh: the geometry gave no walkable surface");
        return false;
    }
    if (!cache.empty()) SaveCache(cache, data, size);
    w.last.Keep(geometry, key, data, size);
    if (w.Adopt(data, size)) return true;
    w.last = {};
    return false;
}

bool NavMesh::HasMesh() {
    // The engine is checked first, so this can be asked when no engine is current.
    return Engine::HasCurrent() && World().query != nullptr;
}
// The kept tile stays in `last`, so building the same geometry again is still quick.
void NavMesh::Clear() {
    World().mesh.reset();
    World().query.reset();
}
bool NavMesh::lastBuildFromCache() {
    return World().fromCache;
}
int NavMesh::polygonCount() {
    return World().polys;
}

bool NavMesh::SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance) {
    auto& w = World();
    float ext[3] = {maxDistance, maxDistance, maxDistance};
    float nearest[3];
    dtPolyRef ref;
    hit = {};
    if (!w.Nearest(position, ext, ref, nearest)) return false;
    Vector3 p(nearest[0], nearest[1], nearest[2]);
    float d = glm::length(p - position);
    // The search volume is a box, whose corners lie beyond maxDistance. With a limit of 1, a point
    // offset by 0.8 in both x and z is inside the box but about 1.13 away, and is refused.
    if (d > maxDistance) return false;
    hit = {p, d, true};
    return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    auto& w = World();
    path = {};
    // Endpoints may be up to 2 units off the mesh sideways and 4 vertically.
    const float ext[3] = {2.0f, 4.0f, 2.0f};
    float start[3], end[3];
    dtPolyRef startRef, endRef;
    if (!w.Nearest(from, ext, startRef, start) || !w.Nearest(to, ext, endRef, end)) return false;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    if (dtStatusFailed(w.query->findPath(startRef, endRef, start, end, &w.filter, polys, &npolys, kMaxPathPolys)) ||
        npolys == 0)
        return false;
    float target[3];
    rcVcopy(target, end);
    // When the goal cannot be reached, findPath still succeeds with a corridor to the polygon
    // nearest to it, so the last polygon tells the two cases apart.
    path.complete = polys[npolys - 1] == endRef;
    if (!path.complete) {
        bool overPoly = false;
        // The straight path must end inside the corridor, so an unreachable goal is replaced by
        // the closest point on its last polygon.
        if (dtStatusFailed(w.query->closestPointOnPoly(polys[npolys - 1], end, target, &overPoly))) return false;
    }
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int ncorners = 0;
    // Pulls the corridor tight into corner points, with the start and the target included.
    if (dtStatusFailed(
            w.query->findStraightPath(start, target, polys, npolys, corners, flags, refs, &ncorners, kMaxCorners)))
        return false;
    path.corners.reserve(static_cast<size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i)
        path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    return ncorners > 0;
}

Vector3 NavMesh::MoveAlongSurface(const Vector3& from, const Vector3& to) {
    auto& w = World();
    const float ext[3] = {1.0f, 2.0f, 1.0f};
    float start[3];
    dtPolyRef ref;
    // Off the mesh there is no surface to follow, so the position comes back unchanged.
    if (!w.Nearest(from, ext, ref, start)) return from;
    float goal[3] = {to.x, to.y, to.z};
    float result[3];
    dtPolyRef visited[16];
    int nvisited = 0;
    if (dtStatusFailed(w.query->moveAlongSurface(ref, start, goal, &w.filter, result, visited, &nvisited, 16)))
        return from;
    float h = result[1];
    // moveAlongSurface does not fit the result's height to the surface, so it is looked up on the
    // last polygon visited; if that fails, the unadjusted height is used.
    if (nvisited > 0 && dtStatusFailed(w.query->getPolyHeight(visited[nvisited - 1], result, &h))) h = result[1];
    return {result[0], h, result[2]};
}

}  // namespace engine
