// Marks a routine as running for as long as the guard lives, so that a nested call (from
// the event loop a modal box runs inside it) can tell, and the mark goes even when the
// routine throws.
#pragma once

class Busy_Guard {
public:
    explicit Busy_Guard(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~Busy_Guard() { FFlag = false; }
    Busy_Guard(const Busy_Guard&) = delete;
    Busy_Guard& operator=(const Busy_Guard&) = delete;

private:
    bool& FFlag;
};
