// JsonHelpers::ParseWithOverwrite, the reader under every kit reply, save file and settings asset, over a
// record with every field kind the binding supports. Whatever it accepts must survive a round trip: the
// record written (compact or pretty) and read into a fresh record is written as the same text, which is
// what the save digest relies on. Also the {"Data": [...]} unwrapping of lists.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/storage/JsonHelpers.h"

namespace {

enum class Small : int8_t { A = 0, B = 1 };

struct Inner {
    float f = 0.5f;
    std::string s;
    std::vector<int> v;
    template <class V>
    void Visit(V& v_) {
        v_("f", f);
        v_("s", s);
        v_("v", v);
    }
};

struct Record {
    bool b = false;
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int i = 0;
    unsigned u = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float f = 0.0f;
    double d = 0.0;
    std::string s;
    Small e = Small::A;
    std::vector<float> vf;
    std::vector<std::string> vs;
    std::vector<std::vector<int>> vv;
    std::vector<Inner> records;
    Inner one;
    engine::ordered_json raw;
    template <class V>
    void Visit(V& v) {
        v("b", b);
        v("i8", i8);
        v("u8", u8);
        v("i16", i16);
        v("u16", u16);
        v("i", i);
        v("u", u);
        v("i64", i64);
        v("u64", u64);
        v("f", f);
        v("d", d);
        v("s", s);
        v("e", e);
        v("vf", vf);
        v("vs", vs);
        v("vv", vv);
        v("records", records);
        v("one", one);
        v("raw", raw);
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::JsonHelpers;
    const std::string text = fuzzsupport::Text(data, size);
    Record record;
    if (JsonHelpers::ParseWithOverwrite(text, record)) {
        // A document is the whole text: the library alone would read up to a NUL byte and stop.
        fuzzsupport::Require(text.find('\0') == std::string::npos, "a text with a NUL byte was read", text);
        const std::string compact = JsonHelpers::ToJsonText(record);
        const std::string pretty = JsonHelpers::ToJsonText(record, true);
        for (const std::string* written : {&compact, &pretty}) {
            Record again;
            fuzzsupport::Require(JsonHelpers::ParseWithOverwrite(*written, again), "written text does not parse",
                                 *written);
            fuzzsupport::Require(JsonHelpers::ToJsonText(again) == compact, "a record does not survive a round trip",
                                 text);
        }
    }
    if (std::optional<std::vector<Inner>> list = JsonHelpers::UnwrapArray<Inner>(text)) {
        const std::string wrapped = JsonHelpers::Compact(JsonHelpers::WrapArray(*list));
        std::optional<std::vector<Inner>> again = JsonHelpers::UnwrapArray<Inner>(wrapped);
        fuzzsupport::Require(again && again->size() == list->size(), "a wrapped list does not unwrap", wrapped);
    }
    return 0;
}
