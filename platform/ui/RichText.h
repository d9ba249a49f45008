#pragma once
// The rich-text tags of text labels: <b>…</b>, <i>…</i> and <color=…>…</color> with a value of #RRGGBB,
// #RRGGBBAA or a colour name (red, navy, …). ParseRichText splits a text into runs of one style. Tags nest;
// a closing tag that does not match the innermost open one, an unknown tag or a malformed value is kept as
// plain text; a tag left open runs to the end.
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/UIDrawList.h"

namespace engine {

std::vector<TextRun> ParseRichText(std::string_view text);
// The text a reader sees: the runs joined without their tags.
std::string StripRichText(std::string_view text);

}  // namespace engine
