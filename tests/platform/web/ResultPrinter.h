#pragma once
// Lets GoogleTest print request results by name in failure messages.
#include <ostream>

#include "platform/web/WebRequest.h"

namespace web {
inline void PrintTo(WebRequest::Result result, std::ostream* out) {
    *out << WebRequest::ResultName(result);
}
}  // namespace web
