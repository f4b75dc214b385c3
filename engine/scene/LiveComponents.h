#pragma once
// The live components of a scene: those whose hooks run (created, enabled, object active in the
// hierarchy), in the order they became active. The per-frame passes walk this list in place, so a
// frame allocates nothing; components leaving during a walk leave a hole that is closed after it,
// components joining during a walk are first called in the next pass.
#include <cstddef>
#include <vector>

namespace tessera::engine {

class Component;

class LiveComponents {
public:
    LiveComponents() = default;
    ~LiveComponents();
    LiveComponents(const LiveComponents&) = delete;
    LiveComponents& operator=(const LiveComponents&) = delete;

    void Add(Component& component);
    void Remove(Component& component);
    // Forgets a component that is being destroyed (also drops a pending first frame).
    void Forget(Component& component);

    // Each pass runs the pending first-frame hooks before its own. A hook that throws is logged
    // with its class and object, and the pass goes on with the next component.
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunFirstFrames();

    void NotifyPause(bool paused);
    void NotifyQuit();
    void NotifyLowMemory();

    std::size_t ActiveCount() const { return _activeCount; }

private:
    template <class Call>
    void Walk(bool afterFirstFrame, Call call);
    void Compact();

    std::vector<Component*> _active;
    std::vector<Component*> _firstFrames;
    std::vector<Component*> _firstFrameBatch;  // reused storage for the batch being run
    std::size_t _activeCount = 0;
    int _walkDepth = 0;
    bool _hasHoles = false;
};

}  // namespace tessera::engine
