#pragma once
// ShareSheet is the platform share view: the player picks where to send a text and a link, or dismisses the
// sheet, and the caller's completion learns which (the kit thanks the player only for a real share).
//
// On the desktop the sheet is modelled: while a share is open it is `current()`; Complete(Shared) copies
// the text and link to the clipboard and completes as shared, Complete(Closed) completes as closed. By
// default the desktop sheet shares by itself at the start of the next frame, so a headless run never waits
// on it; SetAutoComplete(false) leaves it open for a test, the autoplay bot or a window presenter to answer.
// Completions never run inside Share().
//
// The clipboard is a function, so the window layer can plug in the system clipboard; until then the text is
// kept in memory and readable as clipboardText().
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Object;

enum class ShareResult { Closed = 0, Shared = 1 };

const char* ShareResultName(ShareResult result);

struct ShareContent {
    std::string text;
    std::string link;
    // Where a popover sheet (tablets) points, in screen pixels; the last touch position, as a rule.
    float anchorX = 0;
    float anchorY = 0;
};

struct OpenShare {
    uint64_t id = 0;
    ShareContent content;
};

using ShareCompletion = std::function<void(ShareResult)>;
using ClipboardWriter = std::function<void(const std::string&)>;

class ShareSheet {
public:
    // Opens the sheet and returns its id. A sheet that is already open makes the new one complete as closed
    // (logged): the platforms show one at a time. With `owner` set the completion runs only while that
    // object is alive.
    static uint64_t Share(const ShareContent& content, ShareCompletion completion, const Object* owner = nullptr);

    // The open sheet, or null. Valid until the next Share/Complete.
    static const OpenShare* current();
    // Answers the open sheet; false (logged) when none is open.
    static bool Complete(ShareResult result);

    static void SetAutoComplete(bool autoComplete);
    static bool autoComplete();

    // nullptr goes back to the in-memory clipboard.
    static void SetClipboard(ClipboardWriter writer);
    static const std::string& clipboardText();

    // What the clipboard receives for a share: the text, then the link on a line of its own.
    static std::string ClipboardTextFor(const ShareContent& content);
};

}  // namespace engine
