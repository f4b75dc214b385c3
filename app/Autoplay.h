#pragma once
// tessera --autoplay N: plays N puzzles one after another as a player would, through the window's
// event queue: each piece dragged from the side panel into its cell, then the next-level button
// (or, after a category's last level, the next category's first level), then quits. At a
// human-like pace by default; as fast as the frames allow (a few frames a drag, no pauses) when
// `Fast`. Prints one line per puzzle: level, difficulty, pieces, game seconds, frames and the
// longest frame's work, then what a long run must not grow: resident memory (now and peak),
// live textures, materials and scene objects.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/GesturePlayer.h"
#include "app/PuzzleGestures.h"
#include "engine/runtime/Event.h"
#include "puzzle/types/Difficult.h"

namespace tessera::engine {
class MainLoop;
class Input;
}  // namespace tessera::engine

namespace tessera::levels {
class LevelModel;
}

namespace tessera::app {

class PuzzleApp;

class Autoplay {
public:
    struct Options {
        int Puzzles = 1;
        puzzle::Difficult Difficult = puzzle::Difficult::Easy;
        // "Category/Image" to begin with; the first level of the first category without it.
        std::optional<std::string> FirstLevel;
        bool Fast = false;
    };

    Autoplay(Options options, engine::MainLoop& loop, engine::Input& input, PuzzleApp& app);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    int Completed() const { return _completed; }
    bool Done() const { return _phase == Phase::Done; }
    const std::vector<std::string>& Lines() const { return _lines; }

private:
    enum class Phase { WaitStartUp, Starting, Playing, Finishing, Done };

    void FrameBegins();
    void FrameEnds();
    void Advance();
    void StartLevel(levels::LevelModel& level);
    void PlayNextPiece();
    void LogBoard() const;
    void FinishPuzzle();
    bool DismissOverlay();
    levels::LevelModel* FindLevel(const std::string& name) const;
    levels::LevelModel* LevelAfter(const levels::LevelModel& level) const;
    GesturePace DragPace() const;

    Options _options;
    engine::MainLoop& _loop;
    engine::Input& _input;
    PuzzleApp& _app;
    std::optional<PuzzleGestures> _pieces;
    GesturePlayer _gestures;
    Phase _phase = Phase::WaitStartUp;
    levels::LevelModel* _level = nullptr;
    int _completed = 0;
    double _startGameTime = 0.0;
    std::int64_t _startFrame = 0;
    double _pauseUntil = 0.0;
    double _phaseRealStart = 0.0;
    std::chrono::steady_clock::time_point _frameStart;
    double _peakFrameSeconds = 0.0;
    std::vector<std::string> _lines;
    engine::Subscription _begin = 0;
    engine::Subscription _end = 0;
    engine::Subscription _demand = 0;
};

}  // namespace tessera::app
