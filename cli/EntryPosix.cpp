// The tool's entry point where arguments arrive as bytes: the file names are passed on as
// they are, the rest is ASCII.
#include "cli/Tool.h"

int main(int argc, char** argv) {
    return cli::RunTool(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
