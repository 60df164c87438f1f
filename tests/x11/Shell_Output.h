// What a shell command printed on its standard output (the X tools read the server's state).
#pragma once

#include <QPoint>
#include <cstdio>
#include <string>

namespace x11_test {

inline std::string Shell(const std::string& Command)
{
    std::string Out;
    if (FILE* Pipe = ::popen(Command.c_str(), "r")) {
        char Buffer[512];
        while (size_t N = std::fread(Buffer, 1, sizeof Buffer, Pipe))
            Out.append(Buffer, N);
        ::pclose(Pipe);
    }
    return Out;
}

// The outer frame's corner of window Id (an X11 window id) on the screen as the X server has
// it (its client and _NET_FRAME_EXTENTS); (-1, -1) until the window manager has framed it.
inline QPoint Frame_Corner(const std::string& Id)
{
    int L = 0, R = 0, T = 0, B = 0, X = 0, Y = 0;
    if (std::sscanf(Shell("xprop -id " + Id + " _NET_FRAME_EXTENTS").c_str(),
                    "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &L, &R, &T, &B) != 4 ||
        T == 0)
        return {-1, -1};
    const std::string Info = Shell("xwininfo -id " + Id);
    const size_t At_X = Info.find("Absolute upper-left X:"), At_Y = Info.find("Absolute upper-left Y:");
    if (At_X == std::string::npos || At_Y == std::string::npos ||
        std::sscanf(Info.c_str() + At_X, "Absolute upper-left X: %d", &X) != 1 ||
        std::sscanf(Info.c_str() + At_Y, "Absolute upper-left Y: %d", &Y) != 1)
        return {-1, -1};
    return {X - L, Y - T};
}

}  // namespace x11_test
