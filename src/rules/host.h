#pragma once

#include <filesystem>

// What the game asks of the program around its window: where its files lie, whether this
// copy may run, and the program's end. The real program carries these out with its event
// loop and a socket; the scenario runner prints the end instead.
namespace kvarlin {

class Host {
public:
    virtual ~Host() = default;

    // The folder that holds words.dat.
    virtual std::filesystem::path ProgramDirectory() = 0;
    // Takes the user's one copy of the game for this copy: false when another copy of the
    // same user already runs, and this one must end.
    virtual bool ClaimOnlyCopy() = 0;
    // Carries out the end of the program with this status. The game calls it once, when it
    // ends; its caller then returns at once.
    virtual void EndProgram(int exitStatus) = 0;
};

} // namespace kvarlin
