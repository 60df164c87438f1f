// The main window's dialogue timers as the protocol switches them; the link holds them
// (protocol/Controller_Link.h) and the main window binds them at creation. What the link
// reports to the windows or asks of them goes through its observer
// (protocol/Controller_Link_Observer.h).
#pragma once

#include <cstdint>
#include <functional>

// One of the main window's timers as the protocol switches it. Unbound, it only keeps
// what was set (tests read it back); bound, every call goes to the real timer.
class Link_Timer {
public:
    void Enabled(bool on);
    bool Enabled() const;
    void Interval(uint32_t ms);
    uint32_t Interval() const;

    // Binds the timer; all four are needed.
    void Bind(std::function<void(bool)> set_enabled, std::function<bool()> get_enabled,
              std::function<void(uint32_t)> set_interval, std::function<uint32_t()> get_interval);
    void Unbind();
    bool Bound() const { return static_cast<bool>(set_enabled_); }

    // Counts of switch-ons since the last Unbind/Reset (for tests of the pacing).
    int Switched_On = 0;

private:
    bool enabled_ = false;
    uint32_t interval_ = 0;
    std::function<void(bool)> set_enabled_;
    std::function<bool()> get_enabled_;
    std::function<void(uint32_t)> set_interval_;
    std::function<uint32_t()> get_interval_;
};
