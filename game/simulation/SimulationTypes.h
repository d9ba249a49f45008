#pragma once
// The enumerations of the classroom simulation: the stage of the school day, the day's task, and the
// activities of the teacher and of a student. Members and numbers are fixed: scenes store them as plain
// 32-bit integers and the state machines compare against them, so never renumber.
#include <cstdint>
#include <ostream>
#include <string_view>

// Stage of the school day, run by the director.
enum class SIMULATIONSTATE : int32_t {
    NONE = 0,
    TEACHERSLECTION = 1,
    GOTOOFFICE = 2,
    GOTOCLASS = 3,
    GOBACKTOHOME = 4,
    TASK = 5,
};

// The day's task. The numbers are not the order of the director's random draw.
enum class TASKTYPE : int32_t {
    QUESTION = 0,
    EXAM = 1,
    TASKCHECK = 2,
};

// The teacher's current activity.
enum class TEACHERSTATE : int32_t {
    AskingQuestion = 0,
    CheckingTask = 1,
    TakingTest = 2,
    GettingHomeWork = 3,
    ListeningAnswer = 4,
    GivingRemarks = 5,
    MarkingHomeWork = 6,
    GoingToOffice = 7,
    GoingClass = 8,
    Warning = 9,
};

// A student's current behaviour.
enum class STUDENTSTATE : int32_t {
    IdleSitting = 0,
    IdleStanding = 1,
    Writing = 2,
    Thinking = 3,
    Talking = 4,
    AskingQuestion = 5,
    Cheating = 6,
    Standing = 7,
    GivingAnswer = 8,
    GivingHomeWork = 9,
    Jogging = 10,
    Caught = 11,
};

// Member names for log lines and test output; a value outside the enumeration gives "".
std::string_view ToString(SIMULATIONSTATE value);
std::string_view ToString(TASKTYPE value);
std::string_view ToString(TEACHERSTATE value);
std::string_view ToString(STUDENTSTATE value);

std::ostream& operator<<(std::ostream& out, SIMULATIONSTATE value);
std::ostream& operator<<(std::ostream& out, TASKTYPE value);
std::ostream& operator<<(std::ostream& out, TEACHERSTATE value);
std::ostream& operator<<(std::ostream& out, STUDENTSTATE value);
