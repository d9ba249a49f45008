/*
 * Turns the quiz JSON into subjects and questions and states the rules a quiz question must meet.
 * Parse only builds the records; Check judges the finished set, one subject and one question at a
 * time. The shared dataset helpers handle the file and the walk over the records, so this code
 * holds just what is particular to the quiz.
 */
#include "game/simulation/QuizManagerAsset.h"

#include <algorithm>

#include "game/simulation/DataSetJson.h"

using dataset::Where;

std::optional<QuizManagerAsset> QuizManagerAsset::Parse(std::string_view text, const std::string& fileName,
                                                        std::string& error) {
    return dataset::ParseChecked<QuizManagerAsset>(
        text, fileName, error, [&](const dataset::json& doc, dataset::Reader& r) {
            QuizManagerAsset read;
            read.subjects = dataset::ReadSubjects<QuizSubjectData>(
                r, doc, "subjects", Where(fileName), [](const dataset::json&, const Where&, QuizSubjectData&) {},
                [&](const dataset::json& qj, const Where& at) {
                    QuizQuestionData question;
                    // A field that yields nothing becomes an empty string or list and reading goes
                    // on. Such a gap shows up in Check: with empty options, for example, no answer
                    // can be found among them.
                    question.question = r.String(qj, "question", at).value_or("");
                    question.answer = r.String(qj, "answer", at).value_or("");
                    question.options = r.Strings(qj, "options", at).value_or(std::vector<std::string>{});
                    return question;
                });
            return read;
        });
}

std::string QuizManagerAsset::Check(const std::string& fileName) const {
    auto checkSubject = [](const QuizSubjectData& subject, const Where& at) -> std::string {
        return subject.questions.empty() ? at.Fault("the subject has no questions") : std::string();
    };
    auto checkQuestion = [](const QuizQuestionData& question, const Where& at) -> std::string {
        // The comparison is exact, so the answer "Paris" with the options "paris" and "Rome" is a
        // fault.
        if (std::find(question.options.begin(), question.options.end(), question.answer) == question.options.end())
            return at.Fault("answer \"" + question.answer + "\" is not one of its options");
        return {};
    };
    return dataset::CheckSubjects(subjects, "subjects", fileName, kMinOptions, checkSubject, checkQuestion);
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
