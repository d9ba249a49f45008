// The game's subject data sets, "Classday/QuizSubjects" (QuizManagerAsset) and "Classday/HomeworkSubjects"
// (PaperManagerAsset), and the school layout "Classday/School" (SchoolLayout). The first byte picks the
// asset. A data set the parser accepts must pass its own check, since the tasks index into it on that
// promise; a refused one must say why.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/scenes/SchoolLayout.h"
#include "game/simulation/PaperManagerAsset.h"
#include "game/simulation/QuizManagerAsset.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text = fuzzsupport::Text(data + 1, size - 1);
    std::string error;
    switch (data[0] % 3) {
        case 0:
            if (std::optional<QuizManagerAsset> quiz = QuizManagerAsset::Parse(text, "QuizSubjects.json", error))
                fuzzsupport::Require(quiz->Check("QuizSubjects.json").empty(), "an accepted quiz data set fails", text);
            else
                fuzzsupport::Require(!error.empty(), "a refused quiz data set without a reason", text);
            break;
        case 1:
            if (std::optional<PaperManagerAsset> paper = PaperManagerAsset::Parse(text, "HomeworkSubjects.json", error))
                fuzzsupport::Require(paper->Check("HomeworkSubjects.json").empty(),
                                     "an accepted homework data set fails", text);
            else
                fuzzsupport::Require(!error.empty(), "a refused homework data set without a reason", text);
            break;
        default: {
            SchoolLayout layout = SchoolLayout::BuiltIn();
            if (SchoolLayout::Parse(text, layout, error))
                fuzzsupport::Require(layout.Check().empty(), "an accepted school layout fails its check", text);
            else
                fuzzsupport::Require(!error.empty(), "a refused school layout without a reason", text);
            break;
        }
    }
    return 0;
}
