/*
 * Keeps the installed adapter in one function-local static, which Install swaps and Current reads.
 */
#include "kit/gdk/GDK_AdsBridge.h"

#include <utility>

namespace OrvikInteractive::RozoVuvOze {

namespace {
std::unique_ptr<GDK_AdsBridge>& Installed() {
    static std::unique_ptr<GDK_AdsBridge> installed;
    return installed;
}
}  // namespace

GDK_AdsBridge& GDK_AdsBridge::Current() {
    static GDK_AdsBridge none;
    if (auto& installed = Installed()) return *installed;
    return none;
}

void GDK_AdsBridge::Install(std::unique_ptr<GDK_AdsBridge> bridge) {
    // The assignment destroys the previous adapter, so no reference from Current() may be kept
    // across it.
    Installed() = std::move(bridge);
}

}  // namespace OrvikInteractive::RozoVuvOze
