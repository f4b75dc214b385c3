#pragma once
// The game binary's command line.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessera::app {

struct CommandLine {
    bool Help = false;
    bool Version = false;
    bool Headless = false;
    bool DebugOverlay = false;
    std::optional<std::filesystem::path> DataDir;
    std::optional<std::filesystem::path> Settings;
    std::optional<std::filesystem::path> Screenshot;
    std::optional<long long> Frames;
    std::optional<float> FixedStep;
    std::optional<unsigned long long> Seed;
    // --play CATEGORY/IMAGE [--difficulty Easy|Medium|Hard]: straight into that puzzle.
    std::optional<std::string> Play;
    std::string Difficulty = "Easy";
    // --grid COLUMNSxROWS: the puzzle's grid instead of the level's (1..100 each).
    std::optional<std::pair<int, int>> Grid;
    int Width = 1280;
    int Height = 720;

    // Scripted play. --input-script FILE: timed input played through the window's event queue
    // (app/InputScript.h has the format). --autoplay N: N puzzles played by dragging every piece
    // into its cell, then quit.
    std::optional<std::filesystem::path> InputScript;
    std::optional<int> Autoplay;

    // Throws std::invalid_argument with a message for the user on a bad command line.
    static CommandLine Parse(const std::vector<std::string>& arguments);
    static std::string Usage();
};

}  // namespace tessera::app
