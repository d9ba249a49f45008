/*
 * Gives the simulation's enumerations their printable names. The ToString overloads pick the table
 * for their type and leave the lookup to NameIn; the stream operators go through Print, which
 * calls ToString again. A new member needs its name at the matching position and a larger array
 * size.
 */
#include "game/simulation/SimulationTypes.h"

#include <array>

namespace {

// Widening to a signed 64-bit number lets one test reject negative values and those past the end.
// With the 12 student states, 11 gives "Caught" while 12 and -1 give an empty view.
template <class E, size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, E value) {
    auto index = static_cast<int64_t>(value);
    if (index < 0 || index >= static_cast<int64_t>(N)) return {};
    return names[static_cast<size_t>(index)];
}

// Every enumeration here numbers its members 0, 1, 2, ... without gaps, so the tables are indexed by value.
constexpr std::array<std::string_view, 6> kSimulationStates{"NONE",      "TEACHERSLECTION", "GOTOOFFICE",
                                                            "GOTOCLASS", "GOBACKTOHOME",    "TASK"};
constexpr std::array<std::string_view, 3> kTaskTypes{"QUESTION", "EXAM", "TASKCHECK"};
constexpr std::array<std::string_view, 10> kTeacherStates{
    "AskingQuestion", "CheckingTask",    "TakingTest",    "GettingHomeWork", "ListeningAnswer",
    "GivingRemarks",  "MarkingHomeWork", "GoingToOffice", "GoingClass",      "Warning"};
constexpr std::array<std::string_view, 12> kStudentStates{"IdleSitting",  "IdleStanding",   "Writing",  "Thinking",
                                                          "Talking",      "AskingQuestion", "Cheating", "Standing",
                                                          "GivingAnswer", "GivingHomeWork", "Jogging",  "Caught"};

// Falls back to the number when there is no name, so a bad stored value stays visible in a log:
// TASKTYPE 7 prints as 7.
template <class E>
std::ostream& Print(std::ostream& out, E value) {
    std::string_view name = ToString(value);
    if (name.empty()) return out << static_cast<int64_t>(value);
    return out << name;
}

}  // namespace

std::string_view ToString(SIMULATIONSTATE value) {
    return NameIn(kSimulationStates, value);
}
std::string_view ToString(TASKTYPE value) {
    return NameIn(kTaskTypes, value);
}
std::string_view ToString(TEACHERSTATE value) {
    return NameIn(kTeacherStates, value);
}
std::string_view ToString(STUDENTSTATE value) {
    return NameIn(kStudentStates, value);
}

std::ostream& operator<<(std::ostream& out, SIMULATIONSTATE value) {
    return Print(out, value);
}
std::ostream& operator<<(std::ostream& out, TASKTYPE value) {
    return Print(out, value);
}
std::ostream& operator<<(std::ostream& out, TEACHERSTATE value) {
    return Print(out, value);
}
std::ostream& operator<<(std::ostream& out, STUDENTSTATE value) {
    return Print(out, value);
}
