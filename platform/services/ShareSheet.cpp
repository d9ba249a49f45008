/*
 * Models a single share sheet in a ShareState that lives as a service of the current engine. Share
 * either opens the sheet or, when one is open, queues a Closed completion for the next frame.
 * Complete closes the sheet, fills the clipboard for a real share and runs the completion at once.
 * The frame start runs the queued completions first and then answers a sheet left open from an
 * earlier frame, if auto-complete is on.
 */
#include "platform/services/ShareSheet.h"

#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace engine {

namespace {

// The caller's callback with its owner's life token. hasOwner tells "no owner was given", which
// always runs, from "the owner's token is missing or dead", which drops the call.
struct Completion {
    ShareCompletion fn;
    bool hasOwner = false;
    std::shared_ptr<LifeToken> ownerLife;

    void Run(ShareResult result) const {
        if (!fn) return;
        if (hasOwner && !(ownerLife && ownerLife->alive)) return;
        fn(result);
    }
};

class ShareState : public IEngineSystem {
public:
    void OnFrameStart() override {
        ++frame;
        // Completions queued in an earlier frame; those queued while these run wait for the next frame.
        std::vector<std::pair<Completion, ShareResult>> due;
        // Emptying the queue first lets a completion call Share and append to `deferred` without
        // disturbing the loop below.
        due.swap(deferred);
        for (auto& [completion, result] : due) completion.Run(result);
        // A sheet opened in frame 7 is answered at the start of frame 8, since 7 < 8. One opened
        // by a completion just above carries the current frame number and so stays open for one
        // more frame.
        if (open && autoComplete && open->madeInFrame < frame) ShareSheet::Complete(ShareResult::Shared);
    }

    struct Open {
        OpenShare share;
        Completion completion;
        int64_t madeInFrame = 0;
    };
    std::optional<Open> open;
    std::vector<std::pair<Completion, ShareResult>> deferred;
    bool autoComplete = true;
    uint64_t nextId = 1;
    int64_t frame = 0;
    std::string memoryClipboard;
    ClipboardWriter clipboard;
};

ShareState& State() {
    return *Engine::Current().GetOrAddService<ShareState>();
}

Completion MakeCompletion(ShareCompletion fn, const Object* owner) {
    Completion c;
    c.fn = std::move(fn);
    if (owner) {
        c.hasOwner = true;
        c.ownerLife = owner->lifeToken();
    }
    return c;
}

}  // namespace

const char* ShareResultName(ShareResult result) {
    switch (result) {
        case ShareResult::Closed:
            return "closed";
        case ShareResult::Shared:
            return "shared";
    }
    return "unknown";
}

uint64_t ShareSheet::Share(const ShareContent& content, ShareCompletion completion, const Object* owner) {
    ShareState& state = State();
    // The id is used up even when the sheet is refused below, so ids stay unique within the
    // engine.
    uint64_t id = state.nextId++;
    Completion done = MakeCompletion(std::move(completion), owner);
    if (state.open) {
        Log::Warning("Share: a share sheet is already open; this one is closed");
        state.deferred.emplace_back(std::move(done), ShareResult::Closed);
        return id;
    }
    Log::Info("Share: sheet opened");
    state.open = ShareState::Open{OpenShare{id, content}, std::move(done), state.frame};
    return id;
}

const OpenShare* ShareSheet::current() {
    ShareState& state = State();
    return state.open ? &state.open->share : nullptr;
}

bool ShareSheet::Complete(ShareResult result) {
    ShareState& state = State();
    if (!state.open) {
        Log::Warning("Share: no share sheet is open");
        return false;
    }
    // The sheet is moved out and cleared before its completion runs, so that completion may open a
    // new sheet with Share.
    ShareState::Open answered = std::move(*state.open);
    state.open.reset();
    // The clipboard is filled before the completion runs, so the callback can already read the
    // text there.
    if (result == ShareResult::Shared) {
        std::string text = ClipboardTextFor(answered.share.content);
        if (state.clipboard)
            state.clipboard(text);
        else
            state.memoryClipboard = text;
    }
    Log::Info(std::string("Share: sheet ") + ShareResultName(result));
    answered.completion.Run(result);
    return true;
}

void ShareSheet::SetAutoComplete(bool autoComplete) {
    State().autoComplete = autoComplete;
}
bool ShareSheet::autoComplete() {
    return State().autoComplete;
}

void ShareSheet::SetClipboard(ClipboardWriter writer) {
    State().clipboard = std::move(writer);
}
// Holds what was last shared without a writer installed; shares that went to a writer do not
// change it.
const std::string& ShareSheet::clipboardText() {
    return State().memoryClipboard;
}

// Text "Hi" with link "L" gives "Hi\nL", and so does "Hi\n", because an existing line break is not
// doubled. With one part empty the other is returned alone.
std::string ShareSheet::ClipboardTextFor(const ShareContent& content) {
    if (content.link.empty()) return content.text;
    if (content.text.empty()) return content.link;
    bool endsWithBreak = content.text.back() == '\n';
    return content.text + (endsWithBreak ? "" : "\n") + content.link;
}

}  // namespace engine
