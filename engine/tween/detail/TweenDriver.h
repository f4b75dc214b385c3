#pragma once
// What a tween moves: reads its start value when it begins, writes eased values between start and
// end, and writes the exact end value when it completes.
#include <functional>
#include <optional>
#include <utility>

namespace tessera::engine::detail {

class ITweenDriver {
public:
    virtual ~ITweenDriver() = default;
    virtual void Begin() = 0;
    virtual void Apply(float eased) = 0;
    virtual void ApplyEnd() = 0;
};

// T needs T + T, T - T and T * float (float and the vector types).
template <class T>
class TweenDriver final : public ITweenDriver {
public:
    // Without a getter the start value is given (a value tween from a to b).
    TweenDriver(std::function<T()> getter, std::function<void(T)> setter, std::optional<T> start, T end)
        : _getter(std::move(getter)),
          _setter(std::move(setter)),
          _start(start.value_or(end)),
          _end(end),
          _readStart(!start.has_value()) {}

    void Begin() override {
        if (_readStart) {
            _start = _getter();
        }
    }
    void Apply(float eased) override { _setter(_start + (_end - _start) * eased); }
    void ApplyEnd() override { _setter(_end); }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _start;
    T _end;
    bool _readStart;
};

}  // namespace tessera::engine::detail
