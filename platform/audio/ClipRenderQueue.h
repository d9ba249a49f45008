#pragma once
// The background renderer of deferred clips (AudioClip::CreateDeferred): one low-priority worker thread that
// makes their samples in the order they were asked for, so the sounds needed first are ready first and the
// game's main thread never waits for synthesis at start-up. The worker runs only the clips' own render
// functions, which compute plain sample buffers and touch no engine object. Whoever reads a clip's samples
// before the worker reaches it makes them itself (AudioClip::Realize), so nothing ever waits behind the queue.
//
// The queue lives for the whole process and is never torn down: its worker may still be rendering when the
// program exits, and holds the clip it works on itself, so nothing it touches goes away under it.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/audio/AudioClip.h"

namespace engine {

class ClipRenderQueue {
public:
    static ClipRenderQueue& Shared();

    // Queues a deferred clip; the worker starts on first use. A clip already ready, or dropped by everyone
    // before its turn, is skipped.
    void Enqueue(const AudioClipPtr& clip);
    // Blocks until every clip queued so far has been made (by the worker or by a reader). For tests and tools.
    void Drain();

private:
    ClipRenderQueue() = default;
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::weak_ptr<const AudioClip>> queue_;
    bool busy_ = false;
    bool started_ = false;
};

}  // namespace engine
