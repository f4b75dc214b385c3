/*
 * Turns the text of an input script into a list of checked steps. Parse() splits it into lines,
 * Words() drops comments and cuts a line into words, and ParseLine() picks the command by the
 * first word and takes its arguments one by one from a LineReader. A line that doesn't parse
 * throws an InputScriptError with its number, so a caller gets a complete script or none. Whether
 * an object or a piece exists is left to the player, as it depends on the running game.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace tessera::app {

namespace {

// The names the key command accepts. InputScriptPlayer::RunStep() treats a name it doesn't list as
// the down key, so a name added here needs its own case there, and the error text in ParseLine()
// repeats this list.
const char* const kKeys[] = {"escape", "back", "plus", "minus", "left", "right", "up", "down"};

// A comment starts with '#' at the start of a line or after a space; "#1" in a path is no comment.
std::string WithoutComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream stream(WithoutComment(line));
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

// The whole word must be consumed: "12x" stops at the x and is refused, as is a value too large
// for T. An empty word, left when a lone "%" or "s" loses its suffix, is refused too.
template <class T>
T Number(int line, const std::string& word, const char* what) {
    T value{};
    const char* end = word.data() + word.size();
    auto [ptr, error] = std::from_chars(word.data(), end, value);
    if (error != std::errc() || ptr != end) {
        throw InputScriptError(line, std::string(what) + " must be a number, not '" + word + "'");
    }
    return value;
}

ScriptCoordinate Coordinate(int line, const std::string& word) {
    if (!word.empty() && word.back() == '%') {
        // "50%" becomes 0.5 and is marked relative; the window's size is applied only when the
        // step runs.
        return {Number<float>(line, word.substr(0, word.size() - 1), "a percentage") / 100.0f, true};
    }
    return {Number<float>(line, word, "a coordinate"), false};
}

// Hands out the words after the command, which is why _next starts at 1. The list must hold at
// least the command, since the error messages quote _words[0]; Parse() skips lines without words.
class LineReader {
public:
    LineReader(int line, std::vector<std::string> words) : _line(line), _words(std::move(words)) {}

    bool AtEnd() const { return _next >= _words.size(); }
    const std::string& Word(const char* what) {
        if (AtEnd()) {
            throw InputScriptError(_line, "'" + _words[0] + "' needs " + what);
        }
        return _words[_next++];
    }
    // Takes one word for an object and two for numbers, so "drag @A 10 20" is complete with three
    // arguments. A filled Object is what later marks the point as an object's.
    ScriptPoint Point() {
        const std::string& first = Word("a point (X Y or @OBJECT)");
        ScriptPoint point;
        if (first[0] == '@') {
            if (first.size() == 1) {
                throw InputScriptError(_line, "'@' needs an object's path");
            }
            point.Object = first.substr(1);
            return point;
        }
        point.X = Coordinate(_line, first);
        point.Y = Coordinate(_line, Word("a point's Y"));
        return point;
    }
    void End() const {
        if (!AtEnd()) {
            throw InputScriptError(_line, "unexpected '" + _words[_next] + "' after '" + _words[0] + "'");
        }
    }
    int Line() const { return _line; }

private:
    int _line;
    std::vector<std::string> _words;
    std::size_t _next = 1;
};

// The last letter picks the unit: "1.5s" is 1.5 seconds and "30" is 30 frames. "1.5" alone is
// refused, because a frame count is read as an int and stops at the dot.
void ParseWait(LineReader& reader, ScriptStep& step) {
    std::string amount = reader.Word("frames (30) or seconds (1.5s)");
    if (!amount.empty() && amount.back() == 's') {
        step.Command = ScriptCommand::WaitSeconds;
        step.Seconds = Number<double>(reader.Line(), amount.substr(0, amount.size() - 1), "the seconds");
        if (step.Seconds < 0.0) {
            throw InputScriptError(reader.Line(), "a wait can't be negative");
        }
    } else {
        step.Command = ScriptCommand::WaitFrames;
        step.Count = Number<int>(reader.Line(), amount, "the frames");
        if (step.Count < 0) {
            throw InputScriptError(reader.Line(), "a wait can't be negative");
        }
    }
}

ScriptStep ParseLine(LineReader& reader, const std::string& command) {
    ScriptStep step;
    step.Line = reader.Line();
    if (command == "wait") {
        ParseWait(reader, step);
    } else if (command == "wait-until" || command == "wait-while" || command == "expect") {
        step.Command = command == "expect"       ? ScriptCommand::ExpectShown
                       : command == "wait-until" ? ScriptCommand::WaitUntilShown
                                                 : ScriptCommand::WaitWhileShown;
        step.Text = reader.Word("an object's path");
        step.Seconds = InputScript::DefaultWaitLimitSeconds;
        // The limit's s is optional, so "20" and "20s" mean the same. An expect takes no limit: a
        // second word stays unread and End() refuses it.
        if (command != "expect" && !reader.AtEnd()) {
            std::string limit = reader.Word("a time limit");
            if (!limit.empty() && limit.back() == 's') {
                limit.pop_back();
            }
            step.Seconds = Number<double>(reader.Line(), limit, "the time limit");
        }
    } else if (command == "move" || command == "down" || command == "tap") {
        step.Command = command == "move" ? ScriptCommand::Move
                       : command == "down" ? ScriptCommand::Down
                                           : ScriptCommand::Tap;
        step.From = reader.Point();
    } else if (command == "up") {
        step.Command = ScriptCommand::Up;
        // Without a point From stays empty, and the player releases wherever the pointer is.
        if (!reader.AtEnd()) {
            step.From = reader.Point();
        }
    } else if (command == "drag") {
        step.Command = ScriptCommand::Drag;
        step.From = reader.Point();
        step.To = reader.Point();
        step.Count = InputScript::DefaultDragFrames;
        if (!reader.AtEnd()) {
            step.Count = Number<int>(reader.Line(), reader.Word("frames"), "the drag's frames");
            if (step.Count < 1) {
                throw InputScriptError(reader.Line(), "a drag takes at least 1 frame");
            }
        }
    } else if (command == "key") {
        step.Command = ScriptCommand::Key;
        step.Text = reader.Word("a key name");
        if (std::find(std::begin(kKeys), std::end(kKeys), step.Text) == std::end(kKeys)) {
            throw InputScriptError(reader.Line(), "unknown key '" + step.Text +
                                                      "' (escape, back, plus, minus, left, right, up, down)");
        }
    } else if (command == "wheel") {
        step.Command = ScriptCommand::Wheel;
        step.Amount = Number<float>(reader.Line(), reader.Word("wheel steps"), "the wheel steps");
    } else if (command == "screenshot") {
        step.Command = ScriptCommand::Screenshot;
        step.Text = reader.Word("a file name");
    } else if (command == "place-piece") {
        step.Command = ScriptCommand::PlacePiece;
        step.Count = Number<int>(reader.Line(), reader.Word("a piece's number"), "the piece's number");
        // Only the lower bound can be checked here; the player compares with the puzzle's piece
        // count when the step runs.
        if (step.Count < 0) {
            throw InputScriptError(reader.Line(), "a piece's number can't be negative");
        }
    } else if (command == "place-next") {
        step.Command = ScriptCommand::PlaceNext;
    } else if (command == "solve") {
        step.Command = ScriptCommand::Solve;
    } else if (command == "quit") {
        step.Command = ScriptCommand::Quit;
    } else {
        throw InputScriptError(reader.Line(), "unknown command '" + command + "'");
    }
    reader.End();
    return step;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::vector<std::string> words = Words(line);
        if (words.empty()) {
            continue;
        }
        // A copy, because words is moved into the reader on the next line while ParseLine() still
        // needs the name.
        const std::string command = words[0];
        LineReader reader(number, std::move(words));
        script._steps.push_back(ParseLine(reader, command));
    }
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    // Binary mode keeps carriage returns, but they are whitespace to the splitting in Words(), so
    // Windows line endings parse alike.
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw InputScriptError(0, "can't read " + file.string());
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return Parse(text.str());
}

}  // namespace tessera::app
