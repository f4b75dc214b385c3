#pragma once
// A release handle: holds one action and runs it when disposed. Picture holders get one per
// picture and give it back through DisposeAndNull, so each use is released exactly once. The
// action runs on the first Dispose() only: a second release of the same handle would take a use
// away from another holder and let the cache destroy a picture that is still on screen.
#include <functional>
#include <memory>

namespace tessera::content {

class Disposer {
public:
    explicit Disposer(std::function<void()> action) : _action(std::move(action)) {}
    ~Disposer() = default;
    Disposer(const Disposer&) = delete;
    Disposer& operator=(const Disposer&) = delete;

    void Dispose();
    bool Disposed() const { return _disposed; }

    // Disposes the handle held in the variable, if there is one, and clears the variable.
    static void DisposeAndNull(std::unique_ptr<Disposer>& handle);

private:
    std::function<void()> _action;
    bool _disposed = false;
};

}  // namespace tessera::content
