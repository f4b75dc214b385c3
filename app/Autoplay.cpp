/*
 * Plays whole puzzles from two frame callbacks: the Input one stamps the frame's start, the
 * Present one measures the work since then and takes the next step. A gesture in progress is
 * stepped first; only when none is busy does Advance look at the phase. Phases run from
 * WaitStartUp through Starting, Playing and Finishing, back to Starting for a further puzzle, and
 * end in Done. StartLevel records the level and its start time and frame, which FinishPuzzle reads
 * back for the report line. _pieces is empty until start-up completes, so only the later phases
 * may use it.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>

#include "app/PuzzleApp.h"
#include "app/ShownObjects.h"
#include "core/di/AppKernel.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/runtime/EnumDescription.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "levels/CategoryModel.h"
#include "levels/LevelService.h"
#include "menus/play/IPuzzleLauncher.h"
#include "puzzle/board/PuzzleScene.h"

namespace tessera::app {

namespace {

// Wall time in seconds. The stuck check needs it because game time under a fixed step grows by a
// set amount per frame, whatever the real duration.
double RealNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Has the same "Category/Image" form as Options::FirstLevel, which FindLevel compares it with.
std::string NameOf(const levels::LevelModel& level) {
    return level.Def().Category + "/" + level.Def().Image;
}

// Counts the transform itself plus its whole subtree: a leaf gives 1, a parent with two leaves
// gives 3.
int CountObjects(const engine::Transform& transform) {
    int count = 1;
    for (int i = 0; i < transform.ChildCount(); ++i) {
        count += CountObjects(*transform.GetChild(i));
    }
    return count;
}

int SceneObjectCount() {
    if (!engine::Scene::HasCurrent()) {
        return 0;
    }
    int count = 0;
    engine::Scene& scene = engine::Scene::Current();
    for (int i = 0; i < scene.RootCount(); ++i) {
        count += CountObjects(scene.GetRoot(i).GetTransform());
    }
    return count;
}

// The process's resident memory now and at its peak, in MB, from the kernel's own account.
std::pair<double, double> ResidentMegabytes() {
    // Where this file can't be opened the loop reads nothing and both figures stay 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    double now = 0.0;
    double peak = 0.0;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // Drops the six-character label; stod skips the blanks and stops at the unit, so
            // "VmRSS:  204800 kB" gives 204800 / 1024 = 200 MB.
            now = std::stod(line.substr(6)) / 1024.0;
        } else if (line.rfind("VmHWM:", 0) == 0) {
            peak = std::stod(line.substr(6)) / 1024.0;
        }
    }
    return {now, peak};
}

// A stuck run must end rather than spin for ever: no step of a puzzle takes this long.
constexpr double kStuckSeconds = 600.0;
// A player's pause between two pieces at the human-like pace, and how long a drag lasts.
constexpr double kHumanPauseSeconds = 0.35;
constexpr double kHumanDragSeconds = 0.6;
constexpr int kFastDragFrames = 4;

}  // namespace

Autoplay::Autoplay(Options options, engine::MainLoop& loop, engine::Input& input, PuzzleApp& app)
    : _options(std::move(options)), _loop(loop), _input(input), _app(app), _gestures(input) {
    _begin = loop.On(engine::FramePhase::Input, [this] { FrameBegins(); });
    _end = loop.On(engine::FramePhase::Present, [this] { FrameEnds(); });
    // The run advances only inside frames, so it asks for the next one at once until it is done,
    // then stops asking.
    _demand = loop.Pacer().AddDemand([this] { return Done() ? engine::FramePacer::Never : engine::FramePacer::Now; });
}

// Both callbacks and the demand capture this, so they must be removed before the object goes.
Autoplay::~Autoplay() {
    _loop.Off(engine::FramePhase::Input, _begin);
    _loop.Off(engine::FramePhase::Present, _end);
    _loop.Pacer().RemoveDemand(_demand);
}

// One of the two values is zero in either pace: fast drags are measured in frames, human-like ones
// in seconds.
GesturePace Autoplay::DragPace() const {
    return _options.Fast ? GesturePace{kFastDragFrames, 0.0} : GesturePace{0, kHumanDragSeconds};
}

void Autoplay::FrameBegins() {
    _frameStart = std::chrono::steady_clock::now();
}

void Autoplay::FrameEnds() {
    const double work = std::chrono::duration<double>(std::chrono::steady_clock::now() - _frameStart).count();
    // Start-up frames don't count. StartLevel clears the peak, so the figure belongs to one
    // puzzle.
    if (_phase == Phase::Starting || _phase == Phase::Playing || _phase == Phase::Finishing) {
        _peakFrameSeconds = std::max(_peakFrameSeconds, work);
    }
    if (_phase == Phase::Done) {
        return;
    }
    // A drag or tap can span several frames; the phase must not move until it has ended.
    if (_gestures.Busy()) {
        _gestures.Step();
        return;
    }
    Advance();
    // A gesture that Advance has just begun takes its first step in this same frame.
    if (_gestures.Busy()) {
        _gestures.Step();
    }
}

levels::LevelModel* Autoplay::FindLevel(const std::string& name) const {
    auto* service = core::AppKernel::Kernel()->Container().Resolve<levels::LevelService>();
    for (levels::CategoryModel* category : service->CategoryModels()) {
        for (levels::LevelModel* level : category->Levels) {
            // An empty name matches the first level met, in category order. Without a match the
            // result is null.
            if (name.empty() || NameOf(*level) == name) {
                return level;
            }
        }
    }
    return nullptr;
}

// Joins the categories' levels into one list and wraps round at its end. With categories of 2 and
// 3 levels, index 1 leads to index 2, the second category's first level, and index 4 leads back to
// 0. A level not in the list also leads to the first; null means there are no levels.
levels::LevelModel* Autoplay::LevelAfter(const levels::LevelModel& current) const {
    auto* service = core::AppKernel::Kernel()->Container().Resolve<levels::LevelService>();
    std::vector<levels::LevelModel*> all;
    for (levels::CategoryModel* category : service->CategoryModels()) {
        all.insert(all.end(), category->Levels.begin(), category->Levels.end());
    }
    auto it = std::find(all.begin(), all.end(), &current);
    if (it == all.end() || std::next(it) == all.end()) {
        return all.empty() ? nullptr : all.front();
    }
    return *std::next(it);
}

// Only records the start; the caller opens the puzzle itself, by a tap or through the launcher.
void Autoplay::StartLevel(levels::LevelModel& level) {
    _level = &level;
    _startGameTime = engine::Time::GameTime();
    _startFrame = engine::Time::FrameCount();
    _peakFrameSeconds = 0.0;
    _phase = Phase::Starting;
    _phaseRealStart = RealNow();
}

bool Autoplay::DismissOverlay() {
    // What can come over the board between puzzles: an ad after a completion, the rate prompt.
    for (const char* path : {"HouseAdOverlay/Close", "RateScreen/Panel/Later"}) {
        if (engine::SceneObject* shown = ShownObjects::Find(path)) {
            // An overlay without a screen position is passed over and the next path tried. One tap
            // at most is begun per call.
            if (auto at = ShownObjects::ScreenCentre(*shown, _app.GetUiService())) {
                _gestures.Tap(*at);
                return true;
            }
        }
    }
    return false;
}

void Autoplay::LogBoard() const {
    // scripts/kill-resume compares this with the record the game was killed after.
    int placed = 0;
    int loose = 0;
    int panel = 0;
    // The three flags are counted independently, so the sums need not add up to the number of
    // pieces.
    for (puzzle::PuzzleItemViewModel* piece : _pieces->Board()->PuzzleItems()) {
        placed += piece->OnPlace ? 1 : 0;
        panel += piece->InBuffer ? 1 : 0;
        loose += piece->IsDraggable() ? 1 : 0;
    }
    engine::Log::Info("autoplay: board of " + NameOf(*_level) + " shown: " + std::to_string(placed) + " placed, " +
                      std::to_string(loose) + " loose, " + std::to_string(panel) + " in the panel");
}

void Autoplay::PlayNextPiece() {
    if (_pieces->Finished()) {
        _phase = Phase::Finishing;
        _phaseRealStart = RealNow();
        return;
    }
    if (!_options.Fast && engine::Time::GameTime() < _pauseUntil) {
        return;
    }
    // With no drag to offer, nothing changes and the next frame tries again, while the stuck clock
    // keeps running.
    if (auto drag = _pieces->PlaceNext()) {
        _gestures.Place(*drag, DragPace());
        // Counted from the drag's start, so its length is included: a drag begun at 10.0 s lets
        // the next begin at 10.95 s.
        _pauseUntil = engine::Time::GameTime() + kHumanDragSeconds + kHumanPauseSeconds;
        // Restarting the clock here makes the stuck limit apply to each piece, not to the whole
        // puzzle.
        _phaseRealStart = RealNow();
    }
}

void Autoplay::FinishPuzzle() {
    puzzle::PuzzleScene* board = _pieces->Board();
    // Returns without counting anything while the completion still runs; Advance calls again in a
    // later frame.
    if (board == nullptr || board->CompletionRunning()) {
        return;
    }
    ++_completed;
    const double seconds = engine::Time::GameTime() - _startGameTime;
    const auto [residentNow, residentPeak] = ResidentMegabytes();
    char line[384];
    // Output is cut to fit the buffer, so a very long level name shortens the line rather than
    // overrunning it.
    std::snprintf(line, sizeof line,
                  "autoplay %d/%d: %s %s, %d pieces, %.2f s, %lld frames, peak frame %.1f ms; memory %.1f MB "
                  "(peak %.1f MB), %d textures, %d materials, %d scene objects",
                  _completed,
                  _options.Puzzles, NameOf(*_level).c_str(),
                  engine::EnumDescription<puzzle::Difficult>::NameOrNumber(board->GetPuzzleModel()->Difficult)
                      .c_str(),
                  board->PuzzleItems().Count(), seconds,
                  static_cast<long long>(engine::Time::FrameCount() - _startFrame), _peakFrameSeconds * 1000.0,
                  residentNow, residentPeak, engine::Texture::LiveCount(), engine::Material::LiveCount(),
                  SceneObjectCount());
    _lines.emplace_back(line);
    std::printf("%s\n", line);
    // Flushed at once so that a script reading through a pipe sees each puzzle as it ends.
    std::fflush(stdout);
    engine::Log::Info(line);
    if (_completed >= _options.Puzzles) {
        _phase = Phase::Done;
        _loop.RequestQuit();
        return;
    }
    levels::LevelModel* next = LevelAfter(*_level);
    engine::SceneObject* button = ShownObjects::Find("PuzzleScreen/NextLevel");
    std::optional<engine::Vector2> at =
        button != nullptr ? ShownObjects::ScreenCentre(*button, _app.GetUiService()) : std::nullopt;
    // When the next level is in another category, or the button can't be tapped, the launcher
    // below opens it with the chosen difficulty.
    if (at && next != nullptr && next->Def().Category == _level->Def().Category) {
        // The next level of the category, as the player starts it.
        _gestures.Tap(*at);
        StartLevel(*next);
        return;
    }
    if (next != nullptr) {
        StartLevel(*next);
        core::AppKernel::Kernel()->Container().Resolve<menus::IPuzzleLauncher>()->StartPuzzle(*next,
                                                                                             _options.Difficult);
    }
}

void Autoplay::Advance() {
    if (_phase == Phase::WaitStartUp) {
        // The container's services and the scene manager used below are there only once start-up
        // is through.
        if (!_app.StartUpCompleted() || _app.SceneManager() == nullptr) {
            return;
        }
        _pieces.emplace(*_app.SceneManager(), _app.GetUiService());
        levels::LevelModel* first = FindLevel(_options.FirstLevel.value_or(""));
        if (first == nullptr) {
            engine::Log::Error("autoplay: no level " + _options.FirstLevel.value_or("") + " to play");
            // Ending with fewer puzzles than asked for makes GameHost::ScriptedPlayExitCode return
            // 4.
            _phase = Phase::Done;
            _loop.RequestQuit();
            return;
        }
        StartLevel(*first);
        core::AppKernel::Kernel()->Container().Resolve<menus::IPuzzleLauncher>()->StartPuzzle(*first,
                                                                                             _options.Difficult);
        return;
    }
    if (RealNow() - _phaseRealStart > kStuckSeconds) {
        engine::Log::Error("autoplay: stuck on " + (_level != nullptr ? NameOf(*_level) : std::string("?")) +
                           " for " + std::to_string(static_cast<int>(kStuckSeconds)) + " s; stopping");
        _phase = Phase::Done;
        _loop.RequestQuit();
        return;
    }
    // Comes before the phase's own step, since an overlay would lie between the gestures and the
    // board.
    if (DismissOverlay()) {
        return;
    }
    switch (_phase) {
        case Phase::Starting:
            // The board shows this level's puzzle (after a next-level tap the finished one stays
            // until the new picture is there).
            if (_pieces->Playable() && &_pieces->Board()->GetPuzzleModel()->LevelModel() == _level) {
                // Logged once per puzzle, as the phase changes right after it.
                LogBoard();
                _phase = Phase::Playing;
                _phaseRealStart = RealNow();
            }
            break;
        case Phase::Playing:
            PlayNextPiece();
            break;
        case Phase::Finishing:
            FinishPuzzle();
            break;
        // WaitStartUp has returned above, and FrameEnds doesn't call Advance once the phase is
        // Done.
        default:
            break;
    }
}

}  // namespace tessera::app
