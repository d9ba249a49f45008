#pragma once
// StageShots takes the window's pictures when the game gets somewhere, not at a fixed time: a run reaches
// its stages after a time that depends on the machine (software OpenGL draws a school at a few frames per
// second), so `--screenshot-at STAGE FILE` waits for STAGE instead. A stage is a name the run announces
// every frame: the active scene's name ("SchoolScene") and, with --autoplay, the stage the player is at
// ("corridor", "classroom", ...; AutoplayPlayer::stage()). "STAGE+SECONDS" waits until the stage has held
// that long (past a fade, until a walk has begun); a stage that is left earlier starts the wait again.
//
// Each request is taken once. The run ends when the last picture is saved; a run that ends before it names
// the stages never reached.
#include <optional>
#include <string>
#include <vector>

class StageShots {
public:
    struct Request {
        std::string stage;
        double holdSeconds = 0.0;
        std::string file;
    };

    // "corridor" or "corridor+1.5" into a request for `file`; nothing for a malformed or empty stage.
    static std::optional<Request> Parse(const std::string& stage, const std::string& file);

    void Add(Request request);
    bool empty() const { return requests_.empty(); }

    // The stages the run is at this frame, at `now` seconds. Returns a request due now (each once, one a
    // frame: the window saves one frame per request).
    std::optional<Request> Observe(const std::vector<std::string>& current, double now);
    // A picture of a due request was saved (or failed to save).
    void Saved(bool ok);

    // Every request has been taken and saved.
    bool done() const;
    bool failed() const { return failed_; }
    // The stages of requests not taken yet, for the log: "corridor, classroom+1".
    std::string Pending() const;

private:
    struct Entry {
        Request request;
        double since = -1.0;  // when the stage was entered; -1 while not at it
        bool taken = false;
    };
    std::vector<Entry> requests_;
    int saving_ = 0;
    bool failed_ = false;
};
