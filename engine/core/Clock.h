#pragma once

#include <chrono>

namespace eng {

// Where frame time comes from: the real clock in the game, a fixed step in tests.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous call (the first call answers a nominal frame).
    virtual double Tick() = 0;
    virtual bool IsFixed() const { return false; }
};

class RealClock final : public Clock {
public:
    explicit RealClock(double maximumDelta = 1.0 / 3.0) : maximumDelta_(maximumDelta) {}
    double Tick() override {
        const auto now = std::chrono::steady_clock::now();
        if (first_) {
            first_ = false;
            last_ = now;
            return 1.0 / 60.0;
        }
        double dt = std::chrono::duration<double>(now - last_).count();
        last_ = now;
        return dt > maximumDelta_ ? maximumDelta_ : dt;
    }

private:
    std::chrono::steady_clock::time_point last_{};
    double maximumDelta_;
    bool first_ = true;
};

class FixedStepClock final : public Clock {
public:
    explicit FixedStepClock(double step = 1.0 / 60.0) : step_(step) {}
    double Tick() override { return step_; }
    bool IsFixed() const override { return true; }
    double step() const { return step_; }
    void SetStep(double s) { step_ = s; }

private:
    double step_;
};

}  // namespace eng
