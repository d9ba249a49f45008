#pragma once
// QuizManagerAsset is the quiz data set: subjects, each with questions, the right answer and the answers a
// student may give. It is a data file under resources/ (kResourcePath), read once when a quiz scene is
// built. A broken file is refused as a whole with one log line naming the file and the faulty record, so a
// quiz never runs on half a data set.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct QuizQuestionData {
    std::string question;
    std::string answer;
    std::vector<std::string> options;  // contains answer exactly once
};

struct QuizSubjectData {
    std::string name;
    std::vector<QuizQuestionData> questions;
};

class QuizManagerAsset {
public:
    static constexpr const char* kResourcePath = "Classday/QuizSubjects";
    static constexpr size_t kMinOptions = 2;  // a judgement needs a right and a wrong answer to draw from

    std::vector<QuizSubjectData> subjects;

    // The data set in `text`; on a fault nothing, with `error` naming `fileName` and the record.
    static std::optional<QuizManagerAsset> Parse(std::string_view text, const std::string& fileName,
                                                 std::string& error);
    // The first fault of the records as they are ("" when sound): every subject named and with questions,
    // every question with text, distinct non-empty options, and its answer among them.
    std::string Check(const std::string& fileName) const;

    // Loads and checks a resource; null (and `error` set) when it is missing or broken.
    static std::shared_ptr<const QuizManagerAsset> Load(const std::string& path, std::string& error);
    // The same, logging the fault.
    static std::shared_ptr<const QuizManagerAsset> Load(const std::string& path = kResourcePath);

    size_t questionCount() const;
};
