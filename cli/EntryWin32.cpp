// The tool's entry point on Windows: the arguments as the system holds them, in UTF-16, so that
// a file name outside the ANSI code page arrives whole (linked with -municode).
#include <string>
#include <vector>

#include "cli/Tool.h"
#include "cli/WideTextWin32.h"

extern "C" int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(cli::Utf8FromWide(argv[i]));
    return cli::RunTool(arguments);
}
