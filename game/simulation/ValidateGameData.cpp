/*
 * Loads the quiz data and then the homework data, writing one "ok" or "error" line for each. A
 * fault in the first does not stop the second, so one run reports on both.
 */
#include "game/simulation/ValidateGameData.h"

#include <ostream>
#include <string>

#include "game/simulation/PaperManagerAsset.h"
#include "game/simulation/QuizManagerAsset.h"
#include "platform/engine/Resources.h"

namespace {
// Gives the resolved file name for the report, or the resource path with ".json" added when it
// cannot be resolved.
std::string FileOf(const char* path) {
    return engine::Resources::ResolvePath(path).value_or(std::string(path) + ".json");
}
}  // namespace

int ValidateGameData(std::ostream& out) {
    int faults = 0;
    std::string error;

    // The loader fills error when it returns nothing; the same string serves both loads and is
    // read only in the failing branch.
    if (auto quiz = QuizManagerAsset::Load(QuizManagerAsset::kResourcePath, error)) {
        out << "ok    " << FileOf(QuizManagerAsset::kResourcePath) << ": " << quiz->subjects.size()
            << " quiz subjects, " << quiz->questionCount() << " questions\n";
    } else {
        out << "error " << error << "\n";
        ++faults;
    }

    if (auto homework = PaperManagerAsset::Load(PaperManagerAsset::kResourcePath, error)) {
        size_t questions = 0;
        for (const MyDictonary& subject : homework->paperDictionary) questions += subject.questions.size();
        out << "ok    " << FileOf(PaperManagerAsset::kResourcePath) << ": " << homework->paperDictionary.size()
            << " homework subjects, " << questions << " questions\n";
    } else {
        out << "error " << error << "\n";
        ++faults;
    }
    // One fault or two give the same result, 1; the report lines tell which data set failed.
    return faults == 0 ? 0 : 1;
}
