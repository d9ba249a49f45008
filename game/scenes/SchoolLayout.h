#pragma once
// SchoolLayout is the school as data: the corridor's size and colours, the classrooms along it (their side,
// size, class size and colours) and the teacher models of the selection stage. It is read from the
// resource "Classday/School" and checked as a whole; a layout that fails a check is refused with a log line
// naming the fault, and the built-in layout (the same school) is used instead, so a broken data file never
// leaves the game without a school.
#include <string>
#include <vector>

#include "platform/engine/Math.h"

struct ClassroomLayout {
    std::string name;
    bool leftSide = true;  // the corridor's side, seen walking in from the entrance
    float width = 8.0f;    // along the corridor, metres
    float depth = 7.0f;    // away from the corridor, metres
    int students = 12;
    int columns = 4;  // desks per row, across the room
    engine::Color wallColor{0.95f, 0.87f, 0.65f};
    engine::Color floorColor{0.66f, 0.48f, 0.32f};
    engine::Color deskColor{0.55f, 0.35f, 0.2f};
    engine::Color uniformColor{0.18f, 0.36f, 0.55f};

    int rows() const { return (students + columns - 1) / columns; }
};

struct TeacherModelLayout {
    std::string name;
    float price = 0.0f;
    engine::Color coatColor{0.4f, 0.3f, 0.6f};
    bool isPurchase = false;
    bool isSelected = false;
};

class SchoolLayout {
public:
    static constexpr const char* kResourcePath = "Classday/School";
    static constexpr int kMinStudents = 12;
    static constexpr int kMaxStudents = 24;
    static constexpr int kMinClassrooms = 4;
    static constexpr float kFrontSpace = 3.0f;      // metres between the board wall and the first row
    static constexpr float kBackSpace = 0.8f;       // behind the last row
    static constexpr float kSideSpace = 1.0f;       // between the side walls and the outer desks
    static constexpr float kMinDeskSpacing = 1.1f;  // seat to seat, both ways

    float corridorWidth = 4.0f;
    float wallHeight = 3.2f;
    engine::Color corridorFloorColor{0.73f, 0.69f, 0.63f};
    engine::Color corridorWallColor{0.9f, 0.87f, 0.8f};
    std::vector<ClassroomLayout> classrooms;
    std::vector<TeacherModelLayout> teachers;

    // The school the game ships with, independent of any file.
    static SchoolLayout BuiltIn();
    // Parses and checks `text`; false with the first fault in `error` (and `out` untouched).
    static bool Parse(const std::string& text, SchoolLayout& out, std::string& error);
    // The resource's layout, or the built-in one with a logged reason when it is missing or faulty.
    static SchoolLayout Load(const std::string& resourcePath = kResourcePath);

    // Empty when the layout is sound, else what is wrong with it.
    std::string Check() const;
};
