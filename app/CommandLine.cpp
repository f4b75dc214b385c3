/*
 * Turns the argument list into a CommandLine in one pass from left to right and throws at the
 * first bad option. An option's value is fetched through a lambda that also moves the loop index
 * on, so the value is not read again as an option, even if it begins with dashes. A repeated
 * option overwrites its earlier value, and options are not checked against each other. Parse only
 * fills the struct: acting on Help or Version is left to the caller.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <stdexcept>

#include "engine/runtime/EnumDescription.h"
#include "puzzle/types/Difficult.h"

namespace tessera::app {

namespace {
template <class T>
T ParseNumber(const std::string& option, const std::string& text) {
    T value{};
    const auto* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12x" stops before the x and is refused, as are empty
    // text, leading blanks, a plus sign and values too large for T. A minus sign is refused too
    // when T is unsigned.
    if (error != std::errc() || ptr != end) {
        throw std::invalid_argument(option + " needs a number, not '" + text + "'");
    }
    return value;
}

// --input-script and --autoplay.
template <class ValueOf>
bool ParseScriptedPlay(CommandLine& result, const std::string& arg, ValueOf&& value) {
    if (arg == "--input-script") {
        result.InputScript = value();
        return true;
    }
    if (arg == "--autoplay") {
        // The value is fetched only after the name has matched, since fetching it uses up an
        // argument.
        result.Autoplay = ParseNumber<int>(arg, value());
        if (*result.Autoplay < 1) {
            throw std::invalid_argument("--autoplay needs at least 1 puzzle");
        }
        return true;
    }
    // No value has been taken here, so the caller's index is unmoved and it can report the option
    // as unknown.
    return false;
}
}  // namespace

// Written by hand apart from Parse, so a new option or a changed default or limit must be entered
// in both.
std::string CommandLine::Usage() {
    return "Usage: tessera [options]\n"
           "  --help               show this text\n"
           "  --version            print the game's version\n"
           "  --data-dir DIR       keep saves, caches and the log in DIR\n"
           "  --settings FILE      read build settings (storage, links) from FILE\n"
           "  --headless           no window: offscreen GL and no audio device\n"
           "  --frames N           run N frames, then exit\n"
           "  --fixed-step SEC     advance every frame by SEC seconds (deterministic runs)\n"
           "  --screenshot FILE    write the last frame to FILE as PNG\n"
           "  --size WxH           window size (default 1280x720)\n"
           "  --seed N             seed the random generator (repeatable runs)\n"
           "  --debug-overlay      show frame time, draw calls and touches (F3 toggles)\n"
           "  --play CAT/IMAGE     start straight into that level's puzzle (resuming its save)\n"
           "  --difficulty D       the puzzle's difficulty for --play: Easy (default), Medium, Hard\n"
           "  --grid CxR           the --play puzzle's grid instead of the level's (up to 100x100),\n"
           "                       saved apart from the level's own puzzle\n"
           "  --input-script FILE  play timed input from FILE through the window's event queue, one\n"
           "                       command a line (README: input scripts); a mistake stops the run\n"
           "                       before the game starts, naming its line\n"
           "  --autoplay N         play N puzzles (from --play's level, or the first) by dragging\n"
           "                       every piece into its cell, print a line per puzzle, then quit;\n"
           "                       with --fixed-step as fast as the frames allow\n"
           "Environment: TESSERA_HEADLESS=1, TESSERA_DATA_DIR, TESSERA_SETTINGS, TESSERA_RESOURCES.\n";
}

// Reading starts at index 0, so the caller must leave out the program's name, which would be
// refused as an unknown option.
CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLine result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) {
                throw std::invalid_argument(arg + " needs a value");
            }
            // Moves the loop's own index, so each call uses up one argument and a branch must call
            // it just once. The reference points into the caller's vector and stays valid
            // throughout Parse.
            return arguments[++i];
        };
        if (arg == "--help" || arg == "-h") {
            result.Help = true;
        } else if (arg == "--version") {
            result.Version = true;
        } else if (arg == "--headless") {
            result.Headless = true;
        } else if (arg == "--debug-overlay") {
            result.DebugOverlay = true;
        } else if (arg == "--data-dir") {
            result.DataDir = value();
        } else if (arg == "--settings") {
            result.Settings = value();
        } else if (arg == "--screenshot") {
            result.Screenshot = value();
        } else if (arg == "--frames") {
            result.Frames = ParseNumber<long long>(arg, value());
            // 0 is accepted; GameHost::Run still draws its boot frame and then asks the loop for
            // max(0, 0 - 1) = 0 more.
            if (*result.Frames < 0) {
                throw std::invalid_argument("--frames can't be negative");
            }
        } else if (arg == "--fixed-step") {
            result.FixedStep = ParseNumber<float>(arg, value());
            // Written as a negated comparison so that "nan", which from_chars accepts, is refused
            // along with 0 and negative steps.
            if (!(*result.FixedStep > 0.0f)) {
                throw std::invalid_argument("--fixed-step must be above 0");
            }
        } else if (arg == "--play") {
            result.Play = value();
            // Only the slash is checked here; whether such a level exists can't be known before
            // the game has started.
            if (result.Play->find('/') == std::string::npos) {
                throw std::invalid_argument("--play needs CATEGORY/IMAGE, not '" + *result.Play + "'");
            }
        } else if (arg == "--grid") {
            const std::string grid = value();
            // Splits at the first x: "4x6" gives 4 columns and 6 rows, while "4x6x2" leaves "6x2"
            // for the rows, which ParseNumber refuses.
            const auto x = grid.find('x');
            if (x == std::string::npos) {
                throw std::invalid_argument("--grid needs COLUMNSxROWS, not '" + grid + "'");
            }
            const int columns = ParseNumber<int>(arg, grid.substr(0, x));
            const int rows = ParseNumber<int>(arg, grid.substr(x + 1));
            if (columns < 1 || rows < 1 || columns > 100 || rows > 100) {
                throw std::invalid_argument("--grid must be between 1x1 and 100x100, not '" + grid + "'");
            }
            result.Grid = std::make_pair(columns, rows);
        } else if (arg == "--difficulty") {
            result.Difficulty = value();
            // The match is exact, so "easy" is refused. GameHost relies on this check when it
            // turns the name into the enum value, falling back to Easy without a message.
            if (result.Difficulty != "Easy" && result.Difficulty != "Medium" && result.Difficulty != "Hard") {
                throw std::invalid_argument("--difficulty is Easy, Medium or Hard, not '" +
                                            result.Difficulty + "'");
            }
        } else if (arg == "--seed") {
            result.Seed = ParseNumber<unsigned long long>(arg, value());
        } else if (arg == "--size") {
            const std::string& size = value();
            const auto x = size.find('x');
            if (x == std::string::npos) {
                throw std::invalid_argument("--size needs WxH, not '" + size + "'");
            }
            result.Width = ParseNumber<int>(arg, size.substr(0, x));
            result.Height = ParseNumber<int>(arg, size.substr(x + 1));
            // Only a lower limit is set, and it applies to each side: 1280x63 is refused.
            if (result.Width < 64 || result.Height < 64) {
                throw std::invalid_argument("--size must be at least 64x64");
            }
        } else if (ParseScriptedPlay(result, arg, value)) {
            // Scripted play's options.
        } else {
            // Stray words without dashes end up here too, as there are no positional arguments.
            throw std::invalid_argument("unknown option '" + arg + "'");
        }
    }
    return result;
}

}  // namespace tessera::app
