// picturetool: level picture conversion, quality survey and load bench. Exit status: 0 all went well,
// 1 some pictures failed (the others were still done), 2 the command line was wrong.
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Errors.h"
#include "tools/picturetool/PictureBench.h"
#include "tools/picturetool/PictureConverter.h"
#include "tools/picturetool/QualitySurvey.h"

namespace {

using tessera::tools::PictureConverter;

// The defaults 1600 and 85 are written out by hand here, so this text has to change together with
// the constants in PictureConverter.
constexpr const char* Usage =
    "usage:\n"
    "  picturetool convert SRC_DIR OUT_DIR [--longest N] [--quality Q]\n"
    "      Each JPEG, PNG or WebP in SRC_DIR becomes OUT_DIR/<name>.jpg, shrunk by area averaging\n"
    "      to a longest side of at most N pixels (default 1600) and encoded at quality Q (default 85).\n"
    "  picturetool quality SRC_DIR [--longest N] [--qualities 60,70,80,...]\n"
    "      Prints size and PSNR against quality for the pictures under SRC_DIR.\n"
    "  picturetool bench DIR [--repeat N]\n"
    "      Reads and decodes every JPEG under DIR as the game does; prints times and megapixels per "
    "second.\n";

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "85" parses, while "85x", an empty text or a value too
    // large for an int gives nothing. Negative numbers do parse, so callers check the range
    // themselves.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::vector<int>> ParseList(std::string_view text) {
    std::vector<int> values;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        // Without a comma the position is npos, and substr then takes all the remaining text as
        // the last number.
        const std::optional<int> value = ParseInt(text.substr(0, comma));
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
        // "60,70" yields 60 and leaves "70", which yields 70 and leaves nothing, ending the loop.
        // An empty piece in the middle, as in "60,,70", is an error, but a single comma at the end
        // is accepted.
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return values.empty() ? std::nullopt : std::optional(values);
}

// Holds the options of all commands together. Parsing doesn't look at the command, so an option
// that the command doesn't use is checked and then ignored.
struct Arguments {
    std::vector<std::string> Positional;
    int Longest = PictureConverter::DefaultLongestSide;
    int Quality = PictureConverter::DefaultQuality;
    int Repeat = 1;
    std::vector<int> Qualities = {60, 70, 75, 80, 85, 90, 95};
};

// Returns an error text, or nothing when the arguments parsed.
std::optional<std::string> Parse(int argc, char** argv, Arguments& arguments) {
    // Starts at 2 because the program name and the command come first.
    for (int i = 2; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!argument.starts_with("--")) {
            arguments.Positional.emplace_back(argument);
            continue;
        }
        if (i + 1 >= argc) {
            return std::string(argument) + " needs a value";
        }
        // The next argument is taken as the value whatever it looks like, so "--longest --quality"
        // fails with "--quality" as a bad value. When an option is repeated, the last one wins.
        const std::string_view value = argv[++i];
        const std::optional<int> number = ParseInt(value);
        if (argument == "--qualities") {
            const auto list = ParseList(value);
            if (!list) {
                return "--qualities needs numbers separated by commas";
            }
            arguments.Qualities = *list;
        } else if (argument == "--longest" && number && *number > 0) {
            arguments.Longest = *number;
        } else if (argument == "--quality" && number && *number >= 1 && *number <= 100) {
            arguments.Quality = *number;
        } else if (argument == "--repeat" && number && *number > 0) {
            arguments.Repeat = *number;
        } else {
            return "bad option " + std::string(argument) + " " + std::string(value);
        }
    }
    return std::nullopt;
}

// Prints the message with the usage text and returns the exit status, so callers can write return
// Fail(...).
int Fail(const std::string& message) {
    std::cerr << "picturetool: " << message << "\n" << Usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Fail("no command given");
    }
    const std::string_view command = argv[1];
    Arguments arguments;
    if (const auto error = Parse(argc, argv, arguments)) {
        return Fail(*error);
    }
    try {
        int failures = 0;
        // The number of positional arguments is part of the match, which is why a wrong count ends
        // in the same branch as an unknown command.
        if (command == "convert" && arguments.Positional.size() == 2) {
            const PictureConverter converter(arguments.Longest, arguments.Quality);
            failures = converter.ConvertFolder(arguments.Positional[0], arguments.Positional[1], std::cout,
                                               std::cerr);
        } else if (command == "quality" && arguments.Positional.size() == 1) {
            for (const int quality : arguments.Qualities) {
                // The list parser accepts any integers, so the range is checked here, before any
                // picture is loaded. Otherwise a bad quality would show up as a failure of each
                // picture in turn.
                if (quality < 1 || quality > 100) {
                    return Fail("qualities must be 1 to 100");
                }
            }
            failures = tessera::tools::QualitySurvey::Run(arguments.Positional[0], arguments.Longest,
                                                          arguments.Qualities, std::cout, std::cerr);
        } else if (command == "bench" && arguments.Positional.size() == 1) {
            failures = tessera::tools::PictureBench::Run(arguments.Positional[0], arguments.Repeat, std::cout,
                                                         std::cerr);
        } else {
            return Fail("unknown command or wrong number of arguments");
        }
        // The count is reduced to 0 or 1, because returning it directly would make two failures
        // look like a command line error, which also uses 2.
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "picturetool: " << e.what() << "\n";
        return 1;
    }
}
