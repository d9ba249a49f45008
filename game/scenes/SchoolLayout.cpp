/*
 * Turns layout text into a checked school, or falls back to a built-in one. Load fetches the text
 * and hands it to Parse, which walks the JSON with one Reader per object and then runs Check on
 * the result. All readers of one parse write to the same error string, and its being empty is the
 * only sign of success, so a fault in a nested object also stops the outer reader. The caller's
 * layout is assigned only after both stages pass.
 */
#include "game/scenes/SchoolLayout.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/storage/JsonTextGuard.h"

namespace {

using nlohmann::json;

// Reads members of one JSON object; the first fault sticks and later reads do nothing.
class Reader {
public:
    // Keeps references to the object and the error string, so both must outlive the reader. The
    // ok() test comes first so that a reader made after a fault adds nothing.
    Reader(const json& object, std::string where, std::string& error)
        : o_(object), where_(std::move(where)), error_(error) {
        if (ok() && !o_.is_object()) Fault("must be an object");
    }
    bool ok() const { return error_.empty(); }

    // Makes a misspelt key an error: without this, "widht" would be ignored and the width would
    // quietly keep its default.
    void Only(std::initializer_list<const char*> keys) {
        if (!ok()) return;
        for (auto it = o_.begin(); it != o_.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) return Fault("unknown member '" + it.key() + "'");
        }
    }
    // Like the other typed reads, leaves `out` untouched when the key is absent, so the caller's
    // preset value serves as the default. An empty string counts as a fault, not as absence.
    void String(const char* key, std::string& out) {
        if (const json* v = Find(key)) {
            if (!v->is_string() || v->get<std::string>().empty())
                return Fault(std::string("'") + key + "' must be a non-empty string");
            out = v->get<std::string>();
        }
    }
    // Takes integers as well as fractions, so 8 and 8.0 read alike.
    void Number(const char* key, float& out) {
        if (const json* v = Find(key)) {
            if (!v->is_number() || !std::isfinite(v->get<double>()))
                return Fault(std::string("'") + key + "' must be a number");
            out = v->get<float>();
        }
    }
    // Goes by how the number is written: 4 is accepted, while 4.0 is parsed as a floating-point
    // value and refused.
    void Integer(const char* key, int& out) {
        if (const json* v = Find(key)) {
            if (!v->is_number_integer()) return Fault(std::string("'") + key + "' must be an integer");
            out = v->get<int>();
        }
    }
    void Bool(const char* key, bool& out) {
        if (const json* v = Find(key)) {
            if (!v->is_boolean()) return Fault(std::string("'") + key + "' must be true or false");
            out = v->get<bool>();
        }
    }
    // Decodes into a local first, so a malformed colour cannot leave `out` half changed.
    void Colour(const char* key, engine::Color& out) {
        if (const json* v = Find(key)) {
            engine::Color c;
            if (!v->is_string() || !engine::Color::FromHex(v->get_ref<const std::string&>().c_str(), c))
                return Fault(std::string("'") + key + "' must be a colour like \"#RRGGBB\"");
            out = c;
        }
    }
    // Null means absent, of the wrong type, or stopped by an earlier fault; callers look at the
    // error string to tell absence from the other two.
    const json* Array(const char* key) {
        const json* v = Find(key);
        if (v && !v->is_array()) {
            Fault(std::string("'") + key + "' must be an array");
            return nullptr;
        }
        return v;
    }
    void Fault(const std::string& what) {
        if (ok()) error_ = where_ + ": " + what;
    }

private:
    // Every typed read passes through here, so returning null after a fault is what turns the
    // remaining reads into no-ops. The pointer refers into the parsed document and is valid only
    // while that lives.
    const json* Find(const char* key) {
        if (!ok()) return nullptr;
        auto it = o_.find(key);
        return it == o_.end() ? nullptr : &*it;
    }
    const json& o_;
    std::string where_;
    std::string& error_;
};

// The two sizes, the two counts and the four colours sit side by side with equal types, so swapped
// arguments still compile.
ClassroomLayout Room(const char* name, bool left, float width, float depth, int students, int columns,
                     engine::Color wall, engine::Color floor, engine::Color desk, engine::Color uniform) {
    ClassroomLayout r;
    r.name = name;
    r.leftSide = left;
    r.width = width;
    r.depth = depth;
    r.students = students;
    r.columns = columns;
    r.wallColor = wall;
    r.floorColor = floor;
    r.deskColor = desk;
    r.uniformColor = uniform;
    return r;
}

}  // namespace

// Load returns this without running Check, so edited values must be kept within Check's limits by
// hand.
SchoolLayout SchoolLayout::BuiltIn() {
    SchoolLayout s;
    s.classrooms = {
        Room("Class 1A", true, 8, 7, 12, 4, {0.95f, 0.87f, 0.65f}, {0.66f, 0.48f, 0.32f}, {0.55f, 0.35f, 0.2f},
             {0.18f, 0.36f, 0.55f}),
        Room("Class 2B", false, 9, 8, 16, 4, {0.81f, 0.89f, 0.76f}, {0.61f, 0.52f, 0.4f}, {0.48f, 0.32f, 0.2f},
             {0.55f, 0.18f, 0.22f}),
        Room("Class 3C", true, 10, 9, 20, 5, {0.79f, 0.85f, 0.93f}, {0.63f, 0.53f, 0.42f}, {0.43f, 0.29f, 0.18f},
             {0.24f, 0.48f, 0.23f}),
        Room("Class 4D", false, 11, 10, 24, 6, {0.92f, 0.81f, 0.85f}, {0.6f, 0.49f, 0.38f}, {0.5f, 0.35f, 0.22f},
             {0.36f, 0.25f, 0.55f}),
    };
    s.teachers = {
        {"Ms Hale", 0.0f, {0.42f, 0.3f, 0.6f}, true, true},
        {"Mr Osei", 500.0f, {0.18f, 0.49f, 0.42f}, false, false},
        {"Mrs Lind", 1200.0f, {0.71f, 0.33f, 0.18f}, false, false},
    };
    return s;
}

// Returns the first fault found, or an empty string for a usable layout. The ranges are written as
// negated "inside" tests because a NaN fails every comparison and is thereby refused too.
std::string SchoolLayout::Check() const {
    if (!(corridorWidth >= 2.5f && corridorWidth <= 8.0f)) return "the corridor must be 2.5 to 8 metres wide";
    if (!(wallHeight >= 2.6f && wallHeight <= 6.0f)) return "the walls must be 2.6 to 6 metres high";
    if (static_cast<int>(classrooms.size()) < kMinClassrooms)
        return "a school needs at least " + std::to_string(kMinClassrooms) + " classrooms";
    for (const ClassroomLayout& r : classrooms) {
        const std::string where = "classroom '" + r.name + "': ";
        if (r.name.empty()) return "a classroom has no name";
        if (r.students < kMinStudents || r.students > kMaxStudents)
            return where + "needs " + std::to_string(kMinStudents) + " to " + std::to_string(kMaxStudents) +
                   " students";
        // Must precede the spacing sums below, which divide by the column count.
        if (r.columns < 1 || r.columns > r.students) return where + "needs 1 to students desks per row";
        if (!(r.width >= 6.0f && r.width <= 20.0f) || !(r.depth >= 5.0f && r.depth <= 16.0f))
            return where + "must be 6 to 20 metres wide and 5 to 16 deep";
        // Desks in one row share the room's depth, less a margin at both sides; the rows share its
        // width, less the front and back space. More columns therefore tighten the first spacing.
        const float across = (r.depth - 2.0f * kSideSpace) / static_cast<float>(r.columns);
        const float along = (r.width - kFrontSpace - kBackSpace) / static_cast<float>(r.rows());
        if (across < kMinDeskSpacing || along < kMinDeskSpacing)
            return where + "is too small for " + std::to_string(r.students) + " desks in rows of " +
                   std::to_string(r.columns);
    }
    // Compares each pair once; names differing only in case count as different.
    for (size_t i = 0; i < classrooms.size(); ++i)
        for (size_t j = i + 1; j < classrooms.size(); ++j)
            if (classrooms[i].name == classrooms[j].name)
                return "two classrooms are named '" + classrooms[i].name + "'";
    if (teachers.empty()) return "the selection stage needs at least one teacher model";
    for (const TeacherModelLayout& t : teachers) {
        if (t.name.empty()) return "a teacher model has no name";
        if (!(t.price >= 0.0f)) return "teacher model '" + t.name + "' has a negative price";
    }
    return {};
}

bool SchoolLayout::Parse(const std::string& text, SchoolLayout& out, std::string& error) {
    // Needed before any Reader is made: text left over from an earlier call would look like a
    // fault and silence every read.
    error.clear();
    // The guard first: the library would take text before a NUL byte for the whole document.
    json root =
        engine::JsonTextGuard::Scan(text).refusal ? json(json::value_t::discarded) : json::parse(text, nullptr, false);
    // A text refused by the guard and one the library cannot parse both arrive here as a discarded
    // value, as parsing is set not to throw.
    if (root.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    SchoolLayout s;
    Reader top(root, "school", error);
    top.Only({"corridor", "classrooms", "teachers"});
    // The corridor is optional, and so is each of its members. Looking up a key in a root that is
    // no object finds nothing, and top has already recorded that fault.
    if (auto it = root.find("corridor"); top.ok() && it != root.end()) {
        Reader c(*it, "corridor", error);
        c.Only({"width", "wallHeight", "floorColor", "wallColor"});
        c.Number("width", s.corridorWidth);
        c.Number("wallHeight", s.wallHeight);
        c.Colour("floorColor", s.corridorFloorColor);
        c.Colour("wallColor", s.corridorWallColor);
    }
    if (const json* rooms = top.Array("classrooms")) {
        // Stops at the first bad room; indices in messages count from 0, as in "classroom 0:
        // 'width' must be a number".
        for (size_t i = 0; i < rooms->size() && error.empty(); ++i) {
            ClassroomLayout r;
            Reader c((*rooms)[i], "classroom " + std::to_string(i), error);
            c.Only({"name", "side", "width", "depth", "students", "columns", "wallColor", "floorColor", "deskColor",
                    "uniformColor"});
            c.String("name", r.name);
            // A room without a side goes on the left. Any other word, "Left" included, is a fault.
            std::string side = "left";
            c.String("side", side);
            if (side != "left" && side != "right") c.Fault("'side' must be \"left\" or \"right\"");
            r.leftSide = side == "left";
            c.Number("width", r.width);
            c.Number("depth", r.depth);
            c.Integer("students", r.students);
            c.Integer("columns", r.columns);
            c.Colour("wallColor", r.wallColor);
            c.Colour("floorColor", r.floorColor);
            c.Colour("deskColor", r.deskColor);
            c.Colour("uniformColor", r.uniformColor);
            s.classrooms.push_back(r);
        }
    } else if (error.empty()) {
        error = "school: 'classrooms' is missing";
    }
    if (const json* models = top.Array("teachers")) {
        for (size_t i = 0; i < models->size() && error.empty(); ++i) {
            TeacherModelLayout t;
            Reader c((*models)[i], "teacher " + std::to_string(i), error);
            c.Only({"name", "price", "coatColor", "isPurchase", "isSelected"});
            c.String("name", t.name);
            c.Number("price", t.price);
            c.Colour("coatColor", t.coatColor);
            c.Bool("isPurchase", t.isPurchase);
            c.Bool("isSelected", t.isSelected);
            s.teachers.push_back(t);
        }
    } else if (error.empty()) {
        s.teachers = BuiltIn().teachers;
    }
    // Has to come before Check, whose result overwrites the error and could erase a reading fault.
    if (!error.empty()) return false;
    error = s.Check();
    if (!error.empty()) return false;
    out = std::move(s);
    return true;
}

// Always yields a layout: a missing resource is logged as a warning, a refused one as an error
// with its reason, and either way the whole built-in school is used, never a mix.
SchoolLayout SchoolLayout::Load(const std::string& resourcePath) {
    std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
    if (!text) {
        engine::Log::Warning("SchoolLayout: no layout at '" + resourcePath + "'; using the built-in school");
        return BuiltIn();
    }
    SchoolLayout layout;
    std::string error;
    if (!Parse(*text, layout, error)) {
        engine::Log::Error("SchoolLayout: '" + resourcePath + "' refused (" + error + "); using the built-in school");
        return BuiltIn();
    }
    return layout;
}
