#pragma once
// The pause before the next attempt at a load that keeps failing: it starts short and doubles up
// to a ceiling, so an offline device neither floods the log nor spins on its radio, and a success
// starts it over.
namespace tessera::content {

class RetryPause {
public:
    RetryPause(double first = 0.5, double maximum = 10.0);

    // The pause to wait after a failure (seconds); each call doubles the next one up to the ceiling.
    double Next();
    // After a success: the next failure waits the first pause again.
    void Reset() { _next = _first; }
    double Peek() const { return _next; }

private:
    double _first;
    double _maximum;
    double _next;
};

}  // namespace tessera::content
