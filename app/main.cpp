// nighttape: the headless runner of Night Tape (see app/Commands.h), `play`, the game in a
// window (frontend/Play.h), and `shot`, one frame of it to a PNG (frontend/Shot.h). Only `play`
// and `shot` open a display.
#include <iostream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "frontend/Play.h"
#include "frontend/Shot.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "play")
        return frontend::PlayMain({args.begin() + 1, args.end()}, std::cout, std::cerr);
    if (!args.empty() && args[0] == "shot")
        return frontend::ShotMain({args.begin() + 1, args.end()}, std::cout, std::cerr);
    return runner::Main(args, std::cout, std::cerr);
}
