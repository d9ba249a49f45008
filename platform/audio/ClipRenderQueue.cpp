#include "platform/audio/ClipRenderQueue.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

namespace engine {

ClipRenderQueue& ClipRenderQueue::Shared() {
    // Deliberately never destroyed (see the header).
    static ClipRenderQueue* queue = new ClipRenderQueue();
    return *queue;
}

void ClipRenderQueue::Enqueue(const AudioClipPtr& clip) {
    if (!clip || clip->ready()) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(clip);
    if (!started_) {
        std::thread([this] { Run(); }).detach();
        started_ = true;
    }
    wake_.notify_one();
}

void ClipRenderQueue::Drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void ClipRenderQueue::Run() {
    // The lowest priority: on a busy or single core the frames come first. Linux takes a thread id here; where
    // the call is refused the worker simply runs at normal priority.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 19);
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return !queue_.empty(); });
        AudioClipPtr clip = queue_.front().lock();
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        if (clip) clip->data();  // renders it, or waits for a reader that got there first
        clip.reset();
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace engine
