// What ends the programs ends a call of the library instead: its host process goes on.
#pragma once

namespace library {

// Thrown where a program would end its process; each entry point turns it into a status.
struct ProcessWouldEnd {
    int exitCode;
};

}  // namespace library
