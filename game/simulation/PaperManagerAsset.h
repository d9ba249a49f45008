#pragma once
// PaperManagerAsset is the homework data set: subjects (`MyDictonary`), each with a five-character code and
// questions whose options hold one right answer at correctIndex. Both homework markers draw their papers
// from it: the marking dialog of the day's homework task and the pen-marked paper. It is a data file under
// resources/ (kResourcePath); a broken file is refused as a whole with one log line naming the file and the
// faulty record.
//
// Subject codes come from RandomString(5) when a subject is added while authoring (OnValidate). The data
// set owns one process-wide generator for them, started from the default seed, so codes do not disturb the
// game's shared random sequence.
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

struct PaperData {
    std::string question;
    std::vector<std::string> options;
    int32_t correctIndex = 0;
};

struct MyDictonary {
    std::string name;
    std::string keyCode;
    std::vector<PaperData> questions;
};

class PaperManagerAsset {
public:
    static constexpr const char* kResourcePath = "Classday/HomeworkSubjects";
    static constexpr const char* kCodeCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr size_t kCodeLength = 5;
    // A paper has three rows and the pen-marked paper draws its shown answer from the first three options.
    static constexpr size_t kMinQuestions = 3;
    static constexpr size_t kMinOptions = 3;

    std::vector<MyDictonary> paperDictionary;

    // `length` characters, each drawn uniformly from kCodeCharacters.
    static std::string RandomString(int length);
    static std::mt19937& random();

    // Authoring check after an edit: a subject added at the end gets a fresh code.
    void OnValidate();

    static std::optional<PaperManagerAsset> Parse(std::string_view text, const std::string& fileName,
                                                  std::string& error);
    // The first fault of the records ("" when sound): named subjects with distinct valid codes, at least
    // kMinQuestions questions with text, at least kMinOptions distinct non-empty options and a correctIndex
    // inside them.
    std::string Check(const std::string& fileName) const;
    static std::shared_ptr<const PaperManagerAsset> Load(const std::string& path, std::string& error);
    static std::shared_ptr<const PaperManagerAsset> Load(const std::string& path = kResourcePath);

    static bool IsValidCode(const std::string& code);
    int32_t checkedLength() const { return length; }

private:
    int32_t length = 0;  // subjects seen by the last authoring check
};
