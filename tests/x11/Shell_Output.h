// What a shell command printed on its standard output (the X tools read the server's state).
#pragma once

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

}  // namespace x11_test
