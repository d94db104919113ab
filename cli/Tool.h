// The command-line tool itself, started by each system's entry point with its arguments.
#pragma once

#include <string>
#include <vector>

namespace cli {

// arguments: the program's arguments after its name, in UTF-8. Returns the exit status.
int RunTool(const std::vector<std::string>& arguments);

}  // namespace cli
