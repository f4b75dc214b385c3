/*
 * The hook overrides all go through Write, so recorders given the same vector add to one list in
 * the order their hooks ran. The three per-frame hooks also count their calls, and do so even
 * without a journal.
 */
#pragma once
// A component that writes every hook it receives into a shared journal ("A.Activated"), so tests
// can compare the order of hooks across a tree.
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"

namespace tessera::engine::test {

class HookRecorder : public Component {
public:
    explicit HookRecorder(std::vector<std::string>* journal = nullptr) : Journal(journal) {}

    // Borrowed, not owned. Null turns the journal off and leaves the counters working.
    std::vector<std::string>* Journal;
    int Updates = 0;
    int LateUpdates = 0;
    int FixedUpdates = 0;

protected:
    void Created() override { Write("Created"); }
    void Activated() override { Write("Activated"); }
    void Deactivated() override { Write("Deactivated"); }
    void FirstFrame() override { Write("FirstFrame"); }
    void Update() override {
        ++Updates;
        Write("Update");
    }
    void LateUpdate() override {
        ++LateUpdates;
        Write("LateUpdate");
    }
    void FixedUpdate() override {
        ++FixedUpdates;
        Write("FixedUpdate");
    }
    // One hook serves both directions, so the flag picks the word that tells them apart.
    void ApplicationPause(bool paused) override { Write(paused ? "Pause" : "Resume"); }
    void ApplicationQuit() override { Write("Quit"); }
    void LowMemory() override { Write("LowMemory"); }
    void TransformParentChanged() override { Write("ParentChanged"); }
    void TransformChildrenChanged() override { Write("ChildrenChanged"); }

private:
    void Write(const char* hook) {
        if (Journal != nullptr) {
            // The name is read when the hook runs, so an object renamed in between writes under
            // its new name.
            Journal->push_back(Object().Name + "." + hook);
        }
    }
};

}  // namespace tessera::engine::test
