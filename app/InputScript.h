#pragma once
// A timed list of input for the game (--input-script FILE): one command a line, played frame by
// frame through the window's event queue as a player's mouse and keyboard would be. The whole file
// is read and checked before the game starts, so a mistake stops the run with its line number.
//
//   # a comment (a '#' at the start or after a space); blank lines are skipped
//   wait 30                 frames
//   wait 1.5s               seconds of game time
//   wait-until PATH [SEC]   until an object is shown (default at most 60 s of real time)
//   wait-while PATH [SEC]   while an object is shown (a loading indicator, say)
//   expect PATH             the object must be shown now, or the run fails (exit status 3)
//   move X Y | down X Y | up [X Y] | tap X Y | drag X Y X Y [FRAMES]   the mouse's left button
//   key NAME                escape (back), plus, minus, left, right, up or down, pressed and let go
//   wheel STEPS             the mouse wheel, positive to zoom in
//   screenshot FILE         the frame as a PNG
//   place-piece N           drag piece N (creation order) from wherever it is into its cell
//   place-next              drag the topmost piece of the side panel into its cell
//   solve                   place every piece left, one after another
//   quit
//
// A point is X Y in window pixels from the top-left corner, each either a number or a percentage
// of the window ("50%"), or @PATH: the centre of a shown object. A PATH names an object by the
// last parts of its path ("LevelsScreen/Header/Back"); "#N" stands for the Nth shown child.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessera::app {

class InputScriptError : public std::runtime_error {
public:
    InputScriptError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), _line(line) {}
    int Line() const { return _line; }

private:
    int _line;
};

// One coordinate of a point: pixels or a fraction of the window.
struct ScriptCoordinate {
    float Value = 0.0f;
    bool Relative = false;
};

struct ScriptPoint {
    ScriptCoordinate X;
    ScriptCoordinate Y;
    // Set for @PATH: the centre of that object when the step runs.
    std::string Object;
};

enum class ScriptCommand {
    WaitFrames,
    WaitSeconds,
    WaitUntilShown,
    WaitWhileShown,
    ExpectShown,
    Move,
    Down,
    Up,
    Tap,
    Drag,
    Key,
    Wheel,
    Screenshot,
    PlacePiece,
    PlaceNext,
    Solve,
    Quit,
};

struct ScriptStep {
    int Line = 0;
    ScriptCommand Command = ScriptCommand::WaitFrames;
    std::optional<ScriptPoint> From;
    std::optional<ScriptPoint> To;
    int Count = 0;          // frames, a piece's number, drag frames
    double Seconds = 0.0;   // wait, or the time limit of wait-until
    float Amount = 0.0f;    // wheel steps
    std::string Text;       // an object path, a key name, a file
};

class InputScript {
public:
    static InputScript Parse(std::string_view text);
    // Reads and parses a file; an unreadable file is an error of line 0.
    static InputScript Load(const std::filesystem::path& file);

    const std::vector<ScriptStep>& Steps() const { return _steps; }

    static constexpr int DefaultDragFrames = 12;
    static constexpr double DefaultWaitLimitSeconds = 60.0;

private:
    std::vector<ScriptStep> _steps;
};

}  // namespace tessera::app
