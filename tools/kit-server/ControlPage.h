#pragma once
// The control page served at GET /__control/: one self-contained HTML document (its CSS and script inline)
// that drives the server through the control endpoints. It shows the request log live, newest first (path,
// form fields in order with secrets masked as the log stores them, status, fault and time), the faults in
// force with controls to set and clear them, the region answer, and links to the served catalogue and
// media. Every value from a request is put into the page as text, never as markup.
//
// The element ids are its interface for the browser test: #fault-path, #fault-text, #fault-set,
// #faults (one row per path, with a .clear button), #region, #region-set, #region-body, #requests (one row
// per request: .seq .time .method .path .fields .status .fault), #catalogue, #media, #clear-log, #reset,
// #message.
#include <string_view>

namespace kitserver {

class ControlPage {
public:
    static std::string_view Html();
};

}  // namespace kitserver
