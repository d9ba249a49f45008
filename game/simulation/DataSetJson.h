#pragma once
// Strict reading of the game's subject data sets (quiz and homework): every record must carry its members
// with the right types, and the first fault is reported with the file and the record it sits in
// ("QuizSubjects.json: subjects[2] \"History\": questions[4]: answer ..."). Only the data-set sources
// include this; it pulls in the JSON library.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/storage/JsonTextGuard.h"

namespace dataset {

using json = nlohmann::ordered_json;

// Where the reader is in the document, as text for messages.
class Where {
public:
    explicit Where(std::string text) : text_(std::move(text)) {}
    Where Member(const std::string& name) const { return Where(text_ + ": " + name); }
    Where Element(const std::string& array, size_t index, const std::string& label = "") const {
        std::string t = text_ + ": " + array + "[" + std::to_string(index) + "]";
        if (!label.empty()) t += " \"" + label + "\"";
        return Where(t);
    }
    std::string Fault(const std::string& what) const { return text_ + ": " + what; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The reading stops at the first fault; `error` holds it.
struct Reader {
    std::string error;
    bool failed() const { return !error.empty(); }

    const json* Field(const json& object, const char* name, const Where& where) {
        if (failed()) return nullptr;
        if (!object.is_object()) {
            error = where.Fault("must be an object");
            return nullptr;
        }
        auto it = object.find(name);
        if (it == object.end()) {
            error = where.Fault(std::string("missing \"") + name + "\"");
            return nullptr;
        }
        return &*it;
    }
    std::optional<std::string> String(const json& object, const char* name, const Where& where) {
        const json* v = Field(object, name, where);
        if (!v) return std::nullopt;
        if (!v->is_string()) {
            error = where.Fault(std::string("\"") + name + "\" must be a string");
            return std::nullopt;
        }
        return v->get<std::string>();
    }
    std::optional<int> Integer(const json& object, const char* name, const Where& where) {
        const json* v = Field(object, name, where);
        if (!v) return std::nullopt;
        if (!v->is_number_integer() || v->get<int64_t>() < INT32_MIN || v->get<int64_t>() > INT32_MAX) {
            error = where.Fault(std::string("\"") + name + "\" must be a whole number");
            return std::nullopt;
        }
        return static_cast<int>(v->get<int64_t>());
    }
    const json* Array(const json& object, const char* name, const Where& where) {
        const json* v = Field(object, name, where);
        if (!v) return nullptr;
        if (!v->is_array()) {
            error = where.Fault(std::string("\"") + name + "\" must be an array");
            return nullptr;
        }
        return v;
    }
    std::optional<std::vector<std::string>> Strings(const json& object, const char* name, const Where& where) {
        const json* a = Array(object, name, where);
        if (!a) return std::nullopt;
        std::vector<std::string> out;
        for (size_t i = 0; i < a->size(); ++i) {
            if (!(*a)[i].is_string()) {
                error = where.Element(name, i).Fault("must be a string");
                return std::nullopt;
            }
            out.push_back((*a)[i].get<std::string>());
        }
        return out;
    }
};

// The document in `text`, or null with `error` set.
inline std::optional<json> ParseDocument(const std::string& text, const std::string& fileName, std::string& error) {
    // The guard first: the library would take text before a NUL byte for the whole document, and a document
    // nested too deeply would end the process when copied.
    json doc =
        engine::JsonTextGuard::Scan(text).refusal ? json(json::value_t::discarded) : json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = fileName + ": not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = fileName + ": the data set must be a JSON object";
        return std::nullopt;
    }
    return doc;
}

inline bool Blank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A question's options: at least `minimum`, none blank, none listed twice. The first fault, or "".
inline std::string CheckOptions(const std::vector<std::string>& options, size_t minimum, const Where& question) {
    if (options.size() < minimum) return question.Fault("needs at least " + std::to_string(minimum) + " options");
    std::set<std::string> seen;
    for (size_t o = 0; o < options.size(); ++o) {
        if (Blank(options[o])) return question.Element("options", o).Fault("empty option");
        if (!seen.insert(options[o]).second)
            return question.Element("options", o).Fault("\"" + options[o] + "\" is listed twice");
    }
    return {};
}

// The subject list both data sets are made of: the array `arrayName` of subjects, each with a "name" and an
// array "questions". `readSubject(json, where, subject)` reads a subject's own members (between its name and
// its questions), `readQuestion(json, where)` returns one question; both read through `r`, whose first fault
// ends the reading.
template <class Subject, class ReadSubject, class ReadQuestion>
std::vector<Subject> ReadSubjects(Reader& r, const json& doc, const char* arrayName, const Where& root,
                                  ReadSubject readSubject, ReadQuestion readQuestion) {
    std::vector<Subject> out;
    const json* subjects = r.Array(doc, arrayName, root);
    for (size_t s = 0; subjects && !r.failed() && s < subjects->size(); ++s) {
        const json& sj = (*subjects)[s];
        Subject subject;
        subject.name = r.String(sj, "name", root.Element(arrayName, s)).value_or("");
        if (r.failed()) break;
        const Where at = root.Element(arrayName, s, subject.name);
        readSubject(sj, at, subject);
        const json* questions = r.Array(sj, "questions", at);
        for (size_t q = 0; questions && !r.failed() && q < questions->size(); ++q)
            subject.questions.push_back(readQuestion((*questions)[q], at.Element("questions", q)));
        out.push_back(std::move(subject));
    }
    return out;
}

// The data set in `text` through `read(doc, reader)`, then its type's own `Check(fileName)`: nothing on the
// first fault, with `error` naming `fileName` and the record.
template <class Asset, class Read>
std::optional<Asset> ParseChecked(std::string_view text, const std::string& fileName, std::string& error, Read read) {
    error.clear();
    auto doc = ParseDocument(std::string(text), fileName, error);
    if (!doc) return std::nullopt;
    Reader r;
    Asset asset = read(*doc, r);
    if (r.failed()) {
        error = r.error;
        return std::nullopt;
    }
    error = asset.Check(fileName);
    if (!error.empty()) return std::nullopt;
    return asset;
}

// What both data sets ask of their subjects: at least one, each named once, every question with text and
// with at least `minOptions` distinct non-empty options. `checkSubject(subject, where)` and
// `checkQuestion(question, where)` add a data set's own rules; each returns the first fault or "".
template <class Subject, class CheckSubject, class CheckQuestion>
std::string CheckSubjects(const std::vector<Subject>& subjects, const char* arrayName, const std::string& fileName,
                          size_t minOptions, CheckSubject checkSubject, CheckQuestion checkQuestion) {
    const Where root(fileName);
    if (subjects.empty()) return root.Fault("no subjects");
    std::set<std::string> names;
    for (size_t s = 0; s < subjects.size(); ++s) {
        const Subject& subject = subjects[s];
        const Where at = root.Element(arrayName, s, subject.name);
        if (Blank(subject.name)) return at.Fault("the subject has no name");
        if (!names.insert(subject.name).second) return at.Fault("a second subject of this name");
        if (std::string fault = checkSubject(subject, at); !fault.empty()) return fault;
        for (size_t q = 0; q < subject.questions.size(); ++q) {
            const auto& question = subject.questions[q];
            const Where qat = at.Element("questions", q);
            if (Blank(question.question)) return qat.Fault("the question has no text");
            if (std::string fault = CheckOptions(question.options, minOptions, qat); !fault.empty()) return fault;
            if (std::string fault = checkQuestion(question, qat); !fault.empty()) return fault;
        }
    }
    return {};
}

// A data set by resource path through its type's `Parse(text, fileName, error)`: null, with `error` naming
// the file, when it is missing or refused. `what` names the data set in the message ("the quiz data set").
template <class Asset>
std::shared_ptr<const Asset> Load(const std::string& path, const char* what, std::string& error) {
    const std::string fileName = engine::Resources::ResolvePath(path).value_or(path + ".json");
    auto text = engine::Resources::LoadText(path);
    if (!text) {
        error = fileName + ": " + what + " could not be found";
        return nullptr;
    }
    auto asset = Asset::Parse(*text, fileName, error);
    if (!asset) return nullptr;
    return std::make_shared<const Asset>(std::move(*asset));
}

// The same, with the refusal logged under `owner` ("QuizManagerAsset: refused ...").
template <class Asset>
std::shared_ptr<const Asset> LoadOrLog(const std::string& path, const char* what, const char* owner) {
    std::string error;
    auto asset = Load<Asset>(path, what, error);
    if (!asset) engine::Log::Error(std::string(owner) + ": refused " + error);
    return asset;
}

}  // namespace dataset
