/*
 * Numbers textures from one atomic counter, so constructing them on several threads still yields
 * distinct ids.
 */
#include "platform/render/Texture.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextTextureId{1};
}

Texture::Texture() : id_(g_nextTextureId.fetch_add(1)) {}

}  // namespace engine
