#pragma once
// OrvikAdsReplyReader reads the kit server's record lists in one pass, without building a JSON document: a
// large publisher's ad-file list (10,000 records, 1.3 MB) is read in about 2 ms, where the general JSON
// reader took about 20 ms to build its document and then walk it.
//
// It reads only the plain form the server writes, {"Data":[{...},...]} whose elements are flat objects of
// text and integer members (members the table does not name may also be true, false or null), and only a
// list that passes the table's checks: each member present where it is required and of its kind, each
// integer within an int. For anything else it gives nullopt, and the caller reads the text with the general
// JSON reader instead, which refuses the reply or reads it with its log lines. On every text this reader
// reads, both give the same records.
//
// Records are described by the Visit member the JSON helper uses; their fields must be int or std::string,
// and every member they visit must be in the member table.
//
// A reply is read into memory many times its size ({} is two bytes of text and a whole record in memory), so
// this reader stops at `maxRecords` records (the general reader has its own cap, JsonHelper::kMaxValues).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace OrvikInteractive::OrvikAds {

class OrvikAdsReplyReader {
public:
    enum class Kind { Integer, Text };
    struct Member {
        std::string_view name;
        Kind kind;
        bool required;
    };
    // The members of one element, by position in the member table.
    struct Value {
        bool present = false;
        std::int64_t integer = 0;
        std::string text;
    };

    // False when the text is not in the plain form or an element fails the member table; `element` is
    // called with each element in order and may refuse it (false), which ends the reading.
    static bool ReadElements(std::string_view text, std::span<const Member> members,
                             const std::function<bool(std::span<Value>)>& element);

    template <class T>
    static std::optional<std::vector<T>> Read(std::string_view text, std::span<const Member> members,
                                              std::size_t maxRecords) {
        std::vector<T> records;
        const bool read = ReadElements(text, members, [&](std::span<Value> values) {
            if (records.size() == maxRecords) return false;
            T record{};
            Binder binder{members, values};
            record.Visit(binder);
            if (!binder.ok) return false;
            records.push_back(std::move(record));
            return true;
        });
        if (!read) return std::nullopt;
        return records;
    }

private:
    struct Binder {
        std::span<const Member> members;
        std::span<Value> values;
        bool ok = true;

        template <class F>
        void operator()(std::string_view name, F& field) {
            static_assert(std::is_same_v<F, int> || std::is_same_v<F, std::string>,
                          "the reply reader fills int and std::string fields only");
            for (size_t i = 0; i < members.size(); ++i) {
                if (members[i].name != name) continue;
                Value& value = values[i];
                if (!value.present) return;
                if constexpr (std::is_same_v<F, int>) {
                    // Out of range is left to the general reader, which logs it.
                    if (members[i].kind != Kind::Integer || !std::in_range<int>(value.integer))
                        ok = false;
                    else
                        field = static_cast<int>(value.integer);
                } else {
                    if (members[i].kind != Kind::Text)
                        ok = false;
                    else
                        field = std::move(value.text);
                }
                return;
            }
            ok = false;  // a field the table does not check: only the general reader knows what to do with it
        }
    };
};

}  // namespace OrvikInteractive::OrvikAds
