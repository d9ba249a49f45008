#include "game/simulation/QuizManagerAsset.h"

#include <algorithm>
#include <set>

#include "game/simulation/DataSetJson.h"

using dataset::Where;

std::optional<QuizManagerAsset> QuizManagerAsset::Parse(std::string_view text, const std::string& fileName,
                                                        std::string& error) {
    error.clear();
    auto doc = dataset::ParseDocument(std::string(text), fileName, error);
    if (!doc) return std::nullopt;
    dataset::Reader r;
    const Where root(fileName);
    QuizManagerAsset asset;
    const dataset::json* subjects = r.Array(*doc, "subjects", root);
    for (size_t s = 0; subjects && !r.failed() && s < subjects->size(); ++s) {
        const dataset::json& sj = (*subjects)[s];
        Where at = root.Element("subjects", s);
        QuizSubjectData subject;
        subject.name = r.String(sj, "name", at).value_or("");
        if (r.failed()) break;
        at = root.Element("subjects", s, subject.name);
        const dataset::json* questions = r.Array(sj, "questions", at);
        for (size_t q = 0; questions && !r.failed() && q < questions->size(); ++q) {
            const dataset::json& qj = (*questions)[q];
            const Where qat = at.Element("questions", q);
            QuizQuestionData question;
            question.question = r.String(qj, "question", qat).value_or("");
            question.answer = r.String(qj, "answer", qat).value_or("");
            question.options = r.Strings(qj, "options", qat).value_or(std::vector<std::string>{});
            subject.questions.push_back(std::move(question));
        }
        asset.subjects.push_back(std::move(subject));
    }
    if (r.failed()) {
        error = r.error;
        return std::nullopt;
    }
    error = asset.Check(fileName);
    if (!error.empty()) return std::nullopt;
    return asset;
}

std::string QuizManagerAsset::Check(const std::string& fileName) const {
    const Where root(fileName);
    if (subjects.empty()) return root.Fault("no subjects");
    std::set<std::string> names;
    for (size_t s = 0; s < subjects.size(); ++s) {
        const QuizSubjectData& subject = subjects[s];
        const Where at = root.Element("subjects", s, subject.name);
        if (dataset::Blank(subject.name)) return at.Fault("the subject has no name");
        if (!names.insert(subject.name).second) return at.Fault("a second subject of this name");
        if (subject.questions.empty()) return at.Fault("the subject has no questions");
        for (size_t q = 0; q < subject.questions.size(); ++q) {
            const QuizQuestionData& question = subject.questions[q];
            const Where qat = at.Element("questions", q);
            if (dataset::Blank(question.question)) return qat.Fault("the question has no text");
            if (std::string fault = dataset::CheckOptions(question.options, kMinOptions, qat); !fault.empty())
                return fault;
            if (std::find(question.options.begin(), question.options.end(), question.answer) == question.options.end())
                return qat.Fault("answer \"" + question.answer + "\" is not one of its options");
        }
    }
    return {};
}

std::shared_ptr<const QuizManagerAsset> QuizManagerAsset::Load(const std::string& path, std::string& error) {
    return dataset::Load<QuizManagerAsset>(path, "the quiz data set", error);
}

std::shared_ptr<const QuizManagerAsset> QuizManagerAsset::Load(const std::string& path) {
    return dataset::LoadOrLog<QuizManagerAsset>(path, "the quiz data set", "QuizManagerAsset");
}

size_t QuizManagerAsset::questionCount() const {
    size_t n = 0;
    for (auto& s : subjects) n += s.questions.size();
    return n;
}
