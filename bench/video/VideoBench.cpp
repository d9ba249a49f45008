// Cost of playing a house-ad video: opening and decoding a 5 s 320 × 180 H.264 clip (25 fps, 125 frames)
// to its end, with and without the RGBA conversion each shown frame needs, and the same clip played by a
// VideoPlayer through engine frames on a virtual clock (decode, convert, write into a render texture).
// The clip is made with the ffmpeg command-line tool into a temporary folder.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RenderTexture.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoPlayer.h"
#include "tests/platform/video/ClipFolder.h"

using namespace engine;

namespace {

const std::string& Clip() {
    static videotest::ClipFolder folder;
    static const std::string path = videotest::ClipFolder::ToolAvailable()
                                        ? folder.Make("bench.mp4", "testsrc=size=320x180:rate=25", 5)
                                        : std::string();
    return path;
}

void DecodeToEnd(benchmark::State& state, bool convert) {
    if (Clip().empty()) return state.SkipWithError("no clip: the ffmpeg command-line tool is missing or failed");
    std::vector<uint8_t> rgba(320 * 180 * 4);
    int64_t frames = 0;
    for (auto _ : state) {
        VideoDecoder d;
        if (!d.Open(Clip())) return state.SkipWithError(d.error().c_str());
        while (d.Peek() == VideoDecoder::Status::Frame) {
            d.Accept();
            if (convert) d.ConvertCurrent(rgba.data(), 320, 180);
            ++frames;
        }
        benchmark::DoNotOptimize(rgba.data());
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}

void BM_DecodeClipToEnd(benchmark::State& state) {
    DecodeToEnd(state, false);
}
void BM_DecodeAndConvertClipToEnd(benchmark::State& state) {
    DecodeToEnd(state, true);
}

void BM_PlayerPlaysClipToEnd(benchmark::State& state) {
    if (Clip().empty()) return state.SkipWithError("no clip: the ffmpeg command-line tool is missing or failed");
    EngineConfig config;
    config.clock = std::make_unique<VirtualClock>();
    Engine engine(std::move(config));
    VirtualClock& clock = *engine.virtualClock();
    VideoPlayer* player = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    player->url = Clip();
    player->targetTexture = std::make_shared<RenderTexture>(320, 180);
    bool ended = false;
    player->loopPointReached.Add(&ended, 1, [&](VideoPlayer*) { ended = true; });
    player->Prepare();
    while (!player->isPrepared()) {
        if (!player->isPreparing()) return state.SkipWithError("the clip did not prepare");
        clock.Advance(0.001);
        engine.Frame();
    }
    for (auto _ : state) {
        player->Stop();
        player->Play();
        ended = false;
        while (!ended) {
            clock.Advance(1.0 / 25.0);
            engine.Frame();
        }
    }
}

}  // namespace

BENCHMARK(BM_DecodeClipToEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndConvertClipToEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayerPlaysClipToEnd)->Unit(benchmark::kMillisecond);
