// What an observer of the container sees: every call as it begins, in order, with the calls made
// inside another one level deeper; a call that fails is still seen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/di/AppKernel.h"
#include "core/di/DiContainer.h"
#include "core/di/IDiObserver.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"

namespace tessera::diobservertest {

using core::DiCall;
using core::DiContainer;
using core::Inject;

struct Clock {};
struct IClockReader {
    virtual ~IClockReader() = default;
};

// The list says void because neither base holds a marker. The single Clock member produces the
// deepest call in the first test.
class ClockReader : public IClockReader, public core::IInitializable {
    TESSERA_INJECT_MEMBERS(ClockReader, void, _clock)
public:
    void Initialize() override {}

private:
    Inject<Clock> _clock;
};

// Each call as "depth:description".
class CallLog final : public core::IDiObserver {
public:
    void KernelCreated() override { Calls.push_back("kernel"); }
    void CallStarted(const DiCall& call) override {
        Calls.push_back(std::to_string(call.Depth) + ":" + call.Describe());
    }
    std::vector<std::string> Calls;
};

// BindSingle registers the object through an inner Bind, which fills it through ResolveAll, which
// looks up Clock, so the depth climbs from 0 to 3. The chained Bind starts after all that has
// returned, so it is back at 0, and its leading dot sets it apart from a Bind on the container.
TEST(DiObserverTest, SeesEveryCallInOrderWithTheCallsInsideOneLevelDeeper) {
    DiContainer container;
    CallLog log;
    container.SetObserver(&log);
    Clock clock;
    container.Bind<Clock>(&clock, false);
    container.BindSingle<ClockReader>().Bind<IClockReader>();
    container.Initialize<ClockReader>();
    container.Resolve<IClockReader>();
    EXPECT_EQ(log.Calls, (std::vector<std::string>{"0:Bind<Clock>", "0:BindSingle<ClockReader>",
                                                   "1:Bind<ClockReader>", "2:ResolveAll<ClockReader>",
                                                   "3:Resolve<Clock>", "0:.Bind<IClockReader>",
                                                   "0:Initialize<ClockReader>", "0:Resolve<IClockReader>"}));
}

// Initialize throws at depth 0, and the following Resolve must be reported at 0 too, not at 1. The
// last Resolve runs with no observer and adds nothing.
TEST(DiObserverTest, AFailingCallIsSeenAndTheDepthRecoversAfterIt) {
    // Takes in the errors that the two Resolve calls log for the unregistered Clock.
    engine::LogCapture quiet;
    DiContainer container;
    CallLog log;
    container.SetObserver(&log);
    EXPECT_THROW(container.Initialize<Clock>(), engine::KeyNotFoundError);
    container.Resolve<Clock>();
    container.SetObserver(nullptr);
    container.Resolve<Clock>();
    EXPECT_EQ(log.Calls, (std::vector<std::string>{"0:Initialize<Clock>", "0:Resolve<Clock>"}));
}

// Taking the observer off also silences the kernel that was created while it was set: its Resolve
// is not logged. The later kernel adds neither "kernel" nor its Bind.
TEST(DiObserverTest, KernelObserverWatchesKernelsMadeLaterAndStopsWhenTakenOff) {
    CallLog log;
    core::AppKernel::SetObserver(&log);
    auto kernel = core::AppKernel::Create();
    Clock clock;
    kernel->Container().Bind<Clock>(&clock, false);
    core::AppKernel::SetObserver(nullptr);
    kernel->Container().Resolve<Clock>();
    auto later = core::AppKernel::Create();
    later->Container().Bind<Clock>(&clock, false);
    later->Dispose();
    EXPECT_EQ(log.Calls, (std::vector<std::string>{"kernel", "0:Bind<Clock>"}));
}

}  // namespace tessera::diobservertest
