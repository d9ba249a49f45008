/*
 * Streams JSON text through a counting SAX handler whose callbacks return false to end the parse,
 * so an oversized list costs no more than reading up to its first surplus value.
 */
#include "kit/shared/JsonHelper.h"

#include "platform/engine/Log.h"

namespace {

// Counts values as the SAX parser meets them and stops the parse once there are too many.
class ValueCounter final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit ValueCounter(std::size_t limit) : limit_(limit) {}
    bool over() const { return over_; }

    bool null() override { return Count(); }
    bool boolean(bool) override { return Count(); }
    bool number_integer(number_integer_t) override { return Count(); }
    bool number_unsigned(number_unsigned_t) override { return Count(); }
    bool number_float(number_float_t, const string_t&) override { return Count(); }
    bool string(string_t&) override { return Count(); }
    bool binary(binary_t&) override { return Count(); }
    bool start_object(std::size_t) override { return Count(); }
    // A member name is not a value of its own: {"Data": [7]} counts three, for the object, the
    // array and the 7.
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return Count(); }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    bool Count() {
        // With a limit of 2, that third value sets over_, and the false returned stops the parser
        // before a later call.
        over_ = ++count_ > limit_;
        return !over_;
    }
    std::size_t limit_;
    std::size_t count_ = 0;
    bool over_ = false;
};

}  // namespace

bool JsonHelper::CountsAtMost(std::string_view json, std::size_t maxValues) {
    ValueCounter counter(maxValues);
    // The result is ignored because false also means a syntax error; only over() tells the two
    // apart.
    nlohmann::json::sax_parse(json.begin(), json.end(), &counter, nlohmann::json::input_format_t::json, true, true);
    return !counter.over();
}

bool JsonHelper::WithinValueCap(std::string_view json) {
    if (CountsAtMost(json, kMaxValues)) return true;
    // Only the cap can be quoted: counting stopped one past it.
    engine::Log::Warning("JSON: refusing a list of more than " + std::to_string(kMaxValues) + " values");
    return false;
}
