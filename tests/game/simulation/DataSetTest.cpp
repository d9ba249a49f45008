// The quiz and homework data sets: the shipped files, the strict loaders that refuse a broken file naming its
// record, subject codes, and the --validate-data report.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/simulation/PaperManagerAsset.h"
#include "game/simulation/QuizManagerAsset.h"
#include "game/simulation/ValidateGameData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

using engine::Resources;

// Resource roots for one test: a fresh folder (searched first) in front of the game's own resources.
class ResourceFolder {
public:
    // Resource roots are shared by the whole process, so the old ones are cleared before the fresh
    // folder is added. Only what a test writes can then be found, until it asks for the game's
    // resources as well.
    ResourceFolder() {
        // mkdtemp overwrites the six X's in place with a unique ending. The pattern therefore has
        // to be a writable string, and path_ is copied from it only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "classday-data-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
        Resources::ClearRoots();
        Resources::AddRoot(path_);
    }
    // Puts the game's own root back, so that tests running later in this process find the shipped
    // files again.
    ~ResourceFolder() {
        Resources::ClearRoots();
        Resources::AddRoot(CLASSDAY_RESOURCE_DIR);
        // With an error_code, remove_all reports a file system error there and does not throw; an
        // exception leaving a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    void Write(const std::string& relative, const std::string& text) {
        // An ofstream does not create folders, so the parent of a path such as
        // Classday/QuizSubjects.json has to exist before the file is opened.
        std::filesystem::create_directories(
            std::filesystem::path(path_ / std::filesystem::path(relative)).parent_path());
        // The stream is a temporary, destroyed at the end of this statement. The text is therefore
        // flushed and the file closed before a loader opens it.
        std::ofstream(std::filesystem::path(path_) / relative) << text;
    }
    // Added after the test's folder and so searched second: a file the test wrote hides the
    // shipped one of the same name, and the others come from the game.
    void AlsoSearchGameResources() { Resources::AddRoot(CLASSDAY_RESOURCE_DIR); }

private:
    std::string path_;
};

TEST(ShippedData, TheQuizHasFiveSubjectsOfSixOrMoreFourOptionQuestions) {
    Resources::ClearRoots();
    Resources::AddRoot(CLASSDAY_RESOURCE_DIR);
    std::string error;
    auto quiz = QuizManagerAsset::Load(QuizManagerAsset::kResourcePath, error);
    ASSERT_TRUE(quiz) << error;
    EXPECT_GE(quiz->subjects.size(), 5u);
    for (const QuizSubjectData& s : quiz->subjects) {
        EXPECT_GE(s.questions.size(), 6u) << s.name;
        for (const QuizQuestionData& q : s.questions) {
            EXPECT_EQ(q.options.size(), 4u) << q.question;
            // A count of exactly 1 covers two faults at once: 0 means the right answer cannot be
            // picked, 2 means it is offered twice.
            EXPECT_EQ(std::count(q.options.begin(), q.options.end(), q.answer), 1) << q.question;
        }
    }
}

TEST(ShippedData, TheHomeworkHasFourSubjectsThatFillAPaper) {
    Resources::ClearRoots();
    Resources::AddRoot(CLASSDAY_RESOURCE_DIR);
    std::string error;
    auto papers = PaperManagerAsset::Load(PaperManagerAsset::kResourcePath, error);
    ASSERT_TRUE(papers) << error;
    EXPECT_GE(papers->paperDictionary.size(), 4u);
    std::set<std::string> codes;
    for (const MyDictonary& s : papers->paperDictionary) {
        EXPECT_TRUE(PaperManagerAsset::IsValidCode(s.keyCode)) << s.name;
        codes.insert(s.keyCode);
        EXPECT_GE(s.questions.size(), 3u) << s.name;
        for (const PaperData& q : s.questions) {
            EXPECT_GE(q.options.size(), 3u) << q.question;
            // The cast lets one comparison check both ends of the range: an index of -1 becomes a
            // huge unsigned number and fails just as 3 does for three options.
            EXPECT_LT(static_cast<size_t>(q.correctIndex), q.options.size()) << q.question;
        }
    }
    // The set drops repeats, so equal sizes mean that no two subjects share a code.
    EXPECT_EQ(codes.size(), papers->paperDictionary.size());
    std::ostringstream report;
    EXPECT_EQ(ValidateGameData(report), 0) << report.str();
    EXPECT_NE(report.str().find("quiz subjects"), std::string::npos);
}

// One broken quiz text with the message that must refuse it. The members point at string literals,
// which live as long as the program, so copying a case into the test parameters is enough.
struct BrokenCase {
    const char* what;
    const char* text;
    const char* message;  // expected after "<file>: "
};

class BrokenQuiz : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenQuiz, IsRefusedNamingTheFileAndTheRecord) {
    std::string error;
    EXPECT_FALSE(QuizManagerAsset::Parse(GetParam().text, "Quiz.json", error));
    // The whole message is compared, not a part of it, so a change to the loader's wording or to
    // the order of its checks has to be matched in the cases below.
    EXPECT_EQ(error, std::string("Quiz.json: ") + GetParam().message);
}

// Indices in the messages count from zero, so the second question of the second subject is
// subjects[1], questions[1]. For a repeated option the later place is named: a, b, a gives
// options[2]. The nameless subject has no questions either, and its expected message fixes that
// the name is checked first. The case with a single option uses that option as its answer, which
// leaves the number of options as its only fault.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenQuiz,
    ::testing::Values(
        BrokenCase{"not json", "{\"subjects\": [", "not valid JSON"},
        BrokenCase{"array at the top", "[]", "the data set must be a JSON object"},
        BrokenCase{"no subjects member", "{}", "missing \"subjects\""},
        BrokenCase{"no subjects", "{\"subjects\": []}", "no subjects"},
        BrokenCase{"subject without a name", "{\"subjects\": [{\"questions\": []}]}", "subjects[0]: missing \"name\""},
        BrokenCase{"no questions", "{\"subjects\": [{\"name\": \"Maths\", \"questions\": []}]}",
                   "subjects[0] \"Maths\": the subject has no questions"},
        BrokenCase{
            "options not an array",
            R"({"subjects": [{"name": "Maths", "questions": [{"question": "Q?", "answer": "a", "options": "a"}]}]})",
            "subjects[0] \"Maths\": questions[0]: \"options\" must be an array"},
        BrokenCase{
            "a number among the options",
            R"({"subjects": [{"name": "Maths", "questions": [{"question": "Q?", "answer": "a", "options": ["a", 2]}]}]})",
            "subjects[0] \"Maths\": questions[0]: options[1]: must be a string"},
        BrokenCase{
            "answer not among the options",
            R"({"subjects": [{"name": "Maths", "questions": [{"question": "Q?", "answer": "a", "options": ["a", "b"]}]},
                                    {"name": "Science", "questions": [{"question": "Q?", "answer": "a", "options": ["a", "b"]},
                                                                      {"question": "Nearest planet?", "answer": "Mars", "options": ["Venus", "Mercury"]}]}]})",
            "subjects[1] \"Science\": questions[1]: answer \"Mars\" is not one of its options"},
        BrokenCase{
            "an option twice",
            R"({"subjects": [{"name": "Maths", "questions": [{"question": "Q?", "answer": "a", "options": ["a", "b", "a"]}]}]})",
            "subjects[0] \"Maths\": questions[0]: options[2]: \"a\" is listed twice"},
        BrokenCase{
            "one option only",
            R"({"subjects": [{"name": "Maths", "questions": [{"question": "Q?", "answer": "a", "options": ["a"]}]}]})",
            "subjects[0] \"Maths\": questions[0]: needs at least 2 options"},
        BrokenCase{
            "a blank question",
            R"({"subjects": [{"name": "Maths", "questions": [{"question": " ", "answer": "a", "options": ["a", "b"]}]}]})",
            "subjects[0] \"Maths\": questions[0]: the question has no text"},
        BrokenCase{
            "two subjects of one name",
            R"({"subjects": [{"name": "Maths", "questions": [{"question": "Q?", "answer": "a", "options": ["a", "b"]}]},
                                    {"name": "Maths", "questions": [{"question": "Q?", "answer": "a", "options": ["a", "b"]}]}]})",
            "subjects[1] \"Maths\": a second subject of this name"}));

// Wraps the questions in a homework file with one subject. Both arguments go into the JSON
// unescaped, and `questions` is a comma-separated run of objects without the surrounding brackets.
std::string Papers(const std::string& code, const std::string& questions) {
    return R"({"paperDictionary": [{"name": "Maths", "keyCode": ")" + code + R"(", "questions": [)" + questions +
           "]}]}";
}
const std::string kRow = R"({"question": "1 + 1", "options": ["2", "3", "4"], "correctIndex": 0})";
// Three questions are the fewest that fill a paper, so a case built on kRows is refused for the
// fault it adds and not for its length.
const std::string kRows = kRow + "," + kRow + "," + kRow;

// Each pair holds the file's text and the message expected after the file name. The text is a
// std::string because one case contains a NUL byte, where a plain C string would end.
class BrokenPapers : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(BrokenPapers, AreRefusedNamingTheFileAndTheRecord) {
    std::string error;
    EXPECT_FALSE(PaperManagerAsset::Parse(GetParam().first, "Homework.json", error));
    EXPECT_EQ(error, "Homework.json: " + GetParam().second);
}

// The first case gives the length 10 explicitly, one NUL and nine characters, since the literal
// would otherwise end at the NUL. In the second, substr(1) drops the opening brace of Papers so
// that its members continue the object begun by "deep"; the brackets balance, so only the depth of
// 100000 is at fault. With three options the valid indices are 0 to 2, which makes 3 the first one
// outside.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenPapers,
    ::testing::Values(
        // A document is the whole text, and of bounded depth.
        std::pair<std::string, std::string>{Papers("AB12C", kRows) + std::string("\0 trailing", 10), "not valid JSON"},
        std::pair<std::string, std::string>{
            "{\"deep\":" + std::string(100000, '[') + std::string(100000, ']') + "," + Papers("AB12C", kRows).substr(1),
            "not valid JSON"},
        std::pair<std::string, std::string>{Papers("AB12", kRows),
                                            "paperDictionary[0] \"Maths\": keyCode \"AB12\" is not 5 characters of "
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
        std::pair<std::string, std::string>{Papers("ab12c", kRows),
                                            "paperDictionary[0] \"Maths\": keyCode \"ab12c\" is not 5 characters of "
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
        std::pair<std::string, std::string>{Papers("AB12C", kRow + "," + kRow),
                                            "paperDictionary[0] \"Maths\": needs at least 3 questions to fill a paper, "
                                            "has 2"},
        std::pair<std::string, std::string>{
            Papers("AB12C",
                   kRow + "," + kRow + R"(,{"question": "2 + 2", "options": ["4", "5", "6"], "correctIndex": 3})"),
            "paperDictionary[0] \"Maths\": questions[2]: correctIndex 3 is outside its 3 options"},
        std::pair<std::string, std::string>{
            Papers("AB12C",
                   kRow + "," + kRow + R"(,{"question": "2 + 2", "options": ["4", "5", "6"], "correctIndex": "0"})"),
            "paperDictionary[0] \"Maths\": questions[2]: \"correctIndex\" must be a whole number"},
        std::pair<std::string, std::string>{
            Papers("AB12C", kRow + "," + kRow + R"(,{"question": "2 + 2", "options": ["4", "5"], "correctIndex": 0})"),
            "paperDictionary[0] \"Maths\": questions[2]: needs at least 3 options"},
        std::pair<std::string, std::string>{
            R"({"paperDictionary": [{"name": "Maths", "keyCode": "AB12C", "questions": [)" + kRows +
                R"(]}, {"name": "Science", "keyCode": "AB12C", "questions": [)" + kRows + "]}]}",
            "paperDictionary[1] \"Science\": keyCode \"AB12C\" is used by another subject"},
        std::pair<std::string, std::string>{R"({"paperDictionary": [{"name": "Maths", "questions": []}]})",
                                            "paperDictionary[0] \"Maths\": missing \"keyCode\""}));

TEST(DataSetFiles, ABrokenFileIsRefusedWholeWithALogLineAndReported) {
    auto log = std::make_shared<engine::MemorySink>();
    // The sink has to be in place before anything is loaded, since the refusal is looked up in it.
    // It is removed at the end, so later tests do not go on writing to it.
    engine::Log::AddSink(log);
    {
        // The inner block ends this folder's life, and with it the broken quiz file, before the
        // next folder sets up its own roots.
        ResourceFolder folder;
        folder.Write(
            "Classday/QuizSubjects.json",
            R"({"subjects": [{"name": "Maths", "questions": [{"question": "Q?", "answer": "c", "options": ["a", "b"]}]}]})");
        folder.AlsoSearchGameResources();  // the homework file is the game's own, and sound

        EXPECT_EQ(QuizManagerAsset::Load(), nullptr);
        EXPECT_TRUE(log->Contains("QuizManagerAsset: refused "));
        EXPECT_TRUE(log->Contains("Classday/QuizSubjects.json: subjects[0] \"Maths\": questions[0]: answer \"c\""));

        std::ostringstream report;
        // The result is a status, not a count of faults: the empty folder below holds neither data
        // set and still gives 1.
        EXPECT_EQ(ValidateGameData(report), 1);
        EXPECT_NE(report.str().find("error "), std::string::npos);
        EXPECT_NE(report.str().find("QuizSubjects.json: subjects[0] \"Maths\""), std::string::npos) << report.str();
        EXPECT_NE(report.str().find("ok    "), std::string::npos) << "the sound file is still reported";
    }
    {
        ResourceFolder empty;
        std::ostringstream report;
        EXPECT_EQ(ValidateGameData(report), 1);
        EXPECT_NE(report.str().find("HomeworkSubjects.json: the homework data set could not be found"),
                  std::string::npos)
            << report.str();
    }
    engine::Log::RemoveSink(log);
}

TEST(SubjectCodes, AreFiveCapitalsOrDigitsDrawnUniformly) {
    std::map<char, int> seen;
    // 3600 codes of 5 characters make 18000 draws over 36 characters, 500 for each. The standard
    // deviation is about 22, so the band of 120 either way is more than five of them wide, and
    // chance alone will hardly ever leave it.
    const int kCodes = 3600;
    for (int i = 0; i < kCodes; ++i) {
        const std::string code = PaperManagerAsset::RandomString(5);
        ASSERT_EQ(code.size(), 5u);
        ASSERT_TRUE(PaperManagerAsset::IsValidCode(code)) << code;
        for (char c : code) ++seen[c];
    }
    // IsValidCode has already ruled out other characters, so 36 distinct ones means that each of
    // the 26 capitals and 10 digits turned up.
    EXPECT_EQ(seen.size(), 36u);
    for (auto& [c, n] : seen) {
        // 500 expected per character; far outside this band is not uniform.
        EXPECT_GT(n, 380) << c;
        EXPECT_LT(n, 620) << c;
    }
    EXPECT_EQ(PaperManagerAsset::RandomString(0), "");
}

TEST(SubjectCodes, OnlyASubjectAddedWhileAuthoringGetsANewCode) {
    std::string error;
    auto parsed = PaperManagerAsset::Parse(Papers("AB12C", kRows), "Homework.json", error);
    ASSERT_TRUE(parsed) << error;
    // Works on a copy of the parsed data set, which can then be edited the way an author would.
    PaperManagerAsset asset = *parsed;
    // Nothing has been added since the file was parsed, so this first call must leave the stored
    // code as it is.
    asset.OnValidate();
    EXPECT_EQ(asset.paperDictionary[0].keyCode, "AB12C");

    // The new subject begins as a full copy of the first, code included, as when an author
    // duplicates an entry in a list.
    asset.paperDictionary.push_back(asset.paperDictionary[0]);
    asset.paperDictionary.back().name = "Science";
    asset.OnValidate();
    EXPECT_EQ(asset.paperDictionary[0].keyCode, "AB12C");
    EXPECT_TRUE(PaperManagerAsset::IsValidCode(asset.paperDictionary[1].keyCode));
    // The asset remembers how many subjects it has already gone through; here that rises to 2,
    // which takes in the added one.
    EXPECT_EQ(asset.checkedLength(), 2);
    // Copied before the next call, so the comparison is with the earlier code. The list has not
    // grown since, so validating again must not draw another.
    const std::string code = asset.paperDictionary[1].keyCode;
    asset.OnValidate();
    EXPECT_EQ(asset.paperDictionary[1].keyCode, code);
}

}  // namespace
