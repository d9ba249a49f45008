/*
 * Reads the homework subjects from JSON, checks them and hands out the codes for newly added ones.
 * The shared dataset helpers do the walking and loading; this code supplies the homework-specific
 * fields to read and rules to test. Parse also sets length to the number of subjects read, which
 * is what lets OnValidate tell a later addition from a subject that already has its code.
 */
#include "game/simulation/PaperManagerAsset.h"

#include <cstring>
#include <set>

#include "game/simulation/DataSetJson.h"

using dataset::Where;

// The generator is created on the first call and shared by every caller after that, so each draw
// advances the same sequence.
std::mt19937& PaperManagerAsset::random() {
    static std::mt19937 generator;  // default seed
    return generator;
}

std::string PaperManagerAsset::RandomString(int length) {
    static const size_t kCount = std::strlen(kCodeCharacters);
    // The distribution includes both ends, hence the minus one: 36 characters give indices 0 to
    // 35, where 0 is A, 26 is the digit 0 and 35 is the digit 9.
    std::uniform_int_distribution<size_t> pick(0, kCount - 1);
    std::string out;
    for (int i = 0; i < length; ++i) out.push_back(kCodeCharacters[pick(random())]);
    return out;
}

void PaperManagerAsset::OnValidate() {
    // With length 4 and five subjects the fifth gets a code and length becomes 5, so a repeated
    // call leaves that code alone. Only the last entry is coded, so subjects have to be appended
    // one per call.
    if (static_cast<int32_t>(paperDictionary.size()) > length) {
        paperDictionary.back().keyCode = RandomString(static_cast<int>(kCodeLength));
        length = static_cast<int32_t>(paperDictionary.size());
    }
}

bool PaperManagerAsset::IsValidCode(const std::string& code) {
    // Both tests are needed: AB12 has only allowed characters but is too short, and ab123 has the
    // right length but lower-case letters.
    return code.size() == kCodeLength && code.find_first_not_of(kCodeCharacters) == std::string::npos;
}

std::optional<PaperManagerAsset> PaperManagerAsset::Parse(std::string_view text, const std::string& fileName,
                                                          std::string& error) {
    auto asset = dataset::ParseChecked<PaperManagerAsset>(
        text, fileName, error, [&](const dataset::json& doc, dataset::Reader& r) {
            PaperManagerAsset read;
            read.paperDictionary = dataset::ReadSubjects<MyDictonary>(
                r, doc, "paperDictionary", Where(fileName),
                [&](const dataset::json& sj, const Where& at, MyDictonary& subject) {
                    // A field that yields no value becomes an empty string, an empty list or 0, so
                    // the record is still built and reading can go on.
                    subject.keyCode = r.String(sj, "keyCode", at).value_or("");
                },
                [&](const dataset::json& qj, const Where& at) {
                    PaperData question;
                    question.question = r.String(qj, "question", at).value_or("");
                    question.options = r.Strings(qj, "options", at).value_or(std::vector<std::string>{});
                    question.correctIndex = r.Integer(qj, "correctIndex", at).value_or(0);
                    return question;
                });
            return read;
        });
    // The codes are authored already; only subjects added from now on get new ones.
    if (asset) asset->length = static_cast<int32_t>(asset->paperDictionary.size());
    return asset;
}

std::string PaperManagerAsset::Check(const std::string& fileName) const {
    // Lives outside checkSubject and is captured by reference, so codes are remembered from one
    // subject to the next and duplicates show up.
    std::set<std::string> codes;
    auto checkSubject = [&](const MyDictonary& subject, const Where& at) -> std::string {
        if (!IsValidCode(subject.keyCode))
            return at.Fault("keyCode \"" + subject.keyCode + "\" is not " + std::to_string(kCodeLength) +
                            " characters of " + kCodeCharacters);
        if (!codes.insert(subject.keyCode).second)
            return at.Fault("keyCode \"" + subject.keyCode + "\" is used by another subject");
        if (subject.questions.size() < kMinQuestions)
            return at.Fault("needs at least " + std::to_string(kMinQuestions) + " questions to fill a paper, has " +
                            std::to_string(subject.questions.size()));
        return {};
    };
    auto checkQuestion = [](const PaperData& question, const Where& at) -> std::string {
        // Three options accept 0 to 2; both 3 and -1 are faults.
        if (question.correctIndex < 0 || static_cast<size_t>(question.correctIndex) >= question.options.size())
            return at.Fault("correctIndex " + std::to_string(question.correctIndex) + " is outside its " +
                            std::to_string(question.options.size()) + " options");
        return {};
    };
    return dataset::CheckSubjects(paperDictionary, "paperDictionary", fileName, kMinOptions, checkSubject,
                                  checkQuestion);
}

// This overload passes the failure text back to the caller through error.
std::shared_ptr<const PaperManagerAsset> PaperManagerAsset::Load(const std::string& path, std::string& error) {
    return dataset::Load<PaperManagerAsset>(path, "the homework data set", error);
}

std::shared_ptr<const PaperManagerAsset> PaperManagerAsset::Load(const std::string& path) {
    return dataset::LoadOrLog<PaperManagerAsset>(path, "the homework data set", "PaperManagerAsset");
}
