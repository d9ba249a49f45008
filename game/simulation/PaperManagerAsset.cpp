#include "game/simulation/PaperManagerAsset.h"

#include <cstring>
#include <set>

#include "game/simulation/DataSetJson.h"

using dataset::Where;

std::mt19937& PaperManagerAsset::random() {
    static std::mt19937 generator;  // default seed
    return generator;
}

std::string PaperManagerAsset::RandomString(int length) {
    static const size_t kCount = std::strlen(kCodeCharacters);
    std::uniform_int_distribution<size_t> pick(0, kCount - 1);
    std::string out;
    for (int i = 0; i < length; ++i) out.push_back(kCodeCharacters[pick(random())]);
    return out;
}

void PaperManagerAsset::OnValidate() {
    if (static_cast<int32_t>(paperDictionary.size()) > length) {
        paperDictionary.back().keyCode = RandomString(static_cast<int>(kCodeLength));
        length = static_cast<int32_t>(paperDictionary.size());
    }
}

bool PaperManagerAsset::IsValidCode(const std::string& code) {
    return code.size() == kCodeLength && code.find_first_not_of(kCodeCharacters) == std::string::npos;
}

std::optional<PaperManagerAsset> PaperManagerAsset::Parse(std::string_view text, const std::string& fileName,
                                                          std::string& error) {
    error.clear();
    auto doc = dataset::ParseDocument(std::string(text), fileName, error);
    if (!doc) return std::nullopt;
    dataset::Reader r;
    const Where root(fileName);
    PaperManagerAsset asset;
    const dataset::json* subjects = r.Array(*doc, "paperDictionary", root);
    for (size_t s = 0; subjects && !r.failed() && s < subjects->size(); ++s) {
        const dataset::json& sj = (*subjects)[s];
        Where at = root.Element("paperDictionary", s);
        MyDictonary subject;
        subject.name = r.String(sj, "name", at).value_or("");
        if (r.failed()) break;
        at = root.Element("paperDictionary", s, subject.name);
        subject.keyCode = r.String(sj, "keyCode", at).value_or("");
        const dataset::json* questions = r.Array(sj, "questions", at);
        for (size_t q = 0; questions && !r.failed() && q < questions->size(); ++q) {
            const dataset::json& qj = (*questions)[q];
            const Where qat = at.Element("questions", q);
            PaperData question;
            question.question = r.String(qj, "question", qat).value_or("");
            question.options = r.Strings(qj, "options", qat).value_or(std::vector<std::string>{});
            question.correctIndex = r.Integer(qj, "correctIndex", qat).value_or(0);
            subject.questions.push_back(std::move(question));
        }
        asset.paperDictionary.push_back(std::move(subject));
    }
    if (r.failed()) {
        error = r.error;
        return std::nullopt;
    }
    error = asset.Check(fileName);
    if (!error.empty()) return std::nullopt;
    // The codes are authored already; only subjects added from now on get new ones.
    asset.length = static_cast<int32_t>(asset.paperDictionary.size());
    return asset;
}

std::string PaperManagerAsset::Check(const std::string& fileName) const {
    const Where root(fileName);
    if (paperDictionary.empty()) return root.Fault("no subjects");
    std::set<std::string> names, codes;
    for (size_t s = 0; s < paperDictionary.size(); ++s) {
        const MyDictonary& subject = paperDictionary[s];
        const Where at = root.Element("paperDictionary", s, subject.name);
        if (dataset::Blank(subject.name)) return at.Fault("the subject has no name");
        if (!names.insert(subject.name).second) return at.Fault("a second subject of this name");
        if (!IsValidCode(subject.keyCode))
            return at.Fault("keyCode \"" + subject.keyCode + "\" is not " + std::to_string(kCodeLength) +
                            " characters of " + kCodeCharacters);
        if (!codes.insert(subject.keyCode).second)
            return at.Fault("keyCode \"" + subject.keyCode + "\" is used by another subject");
        if (subject.questions.size() < kMinQuestions)
            return at.Fault("needs at least " + std::to_string(kMinQuestions) + " questions to fill a paper, has " +
                            std::to_string(subject.questions.size()));
        for (size_t q = 0; q < subject.questions.size(); ++q) {
            const PaperData& question = subject.questions[q];
            const Where qat = at.Element("questions", q);
            if (dataset::Blank(question.question)) return qat.Fault("the question has no text");
            if (std::string fault = dataset::CheckOptions(question.options, kMinOptions, qat); !fault.empty())
                return fault;
            if (question.correctIndex < 0 || static_cast<size_t>(question.correctIndex) >= question.options.size())
                return qat.Fault("correctIndex " + std::to_string(question.correctIndex) + " is outside its " +
                                 std::to_string(question.options.size()) + " options");
        }
    }
    return {};
}

std::shared_ptr<const PaperManagerAsset> PaperManagerAsset::Load(const std::string& path, std::string& error) {
    return dataset::Load<PaperManagerAsset>(path, "the homework data set", error);
}

std::shared_ptr<const PaperManagerAsset> PaperManagerAsset::Load(const std::string& path) {
    return dataset::LoadOrLog<PaperManagerAsset>(path, "the homework data set", "PaperManagerAsset");
}
