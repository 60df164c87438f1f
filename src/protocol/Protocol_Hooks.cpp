/*
 * Each of Link_Timer's four accessors goes to its bound function when one is set, and otherwise
 * reads or writes the object's own field. Unbind drops all four bindings and resets the kept
 * state, including the switch-on count.
 */
#include "protocol/Protocol_Hooks.h"


void Link_Timer::Enabled(bool on)
{
    // Every switch-on is counted, bound or not, and even when the timer is already on.
    if (on)
        ++Switched_On;
    if (set_enabled_)
        set_enabled_(on);
    else
        enabled_ = on;
}

bool Link_Timer::Enabled() const
{
    // The getter checks its own binding, not set_enabled_, so each accessor falls back on its own.
    return get_enabled_ ? get_enabled_() : enabled_;
}

void Link_Timer::Interval(uint32_t ms)
{
    if (set_interval_)
        set_interval_(ms);
    else
        interval_ = ms;
}

uint32_t Link_Timer::Interval() const
{
    return get_interval_ ? get_interval_() : interval_;
}

void Link_Timer::Bind(std::function<void(bool)> set_enabled, std::function<bool()> get_enabled,
                      std::function<void(uint32_t)> set_interval,
                      std::function<uint32_t()> get_interval)
{
    set_enabled_ = std::move(set_enabled);
    get_enabled_ = std::move(get_enabled);
    set_interval_ = std::move(set_interval);
    get_interval_ = std::move(get_interval);
}

void Link_Timer::Unbind()
{
    set_enabled_ = nullptr;
    get_enabled_ = nullptr;
    set_interval_ = nullptr;
    get_interval_ = nullptr;
    enabled_ = false;
    interval_ = 0;
    Switched_On = 0;
}
