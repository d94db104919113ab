// The tool's entry point where arguments arrive as bytes in the locale's charset: the file
// names become UTF-8, the tool's text inside, and the rest is ASCII.
#include <clocale>

#include "cli/SystemIo.h"
#include "cli/Tool.h"

int main(int argc, char** argv) {
    // The user's locale for the charset of arguments and terminal, and for the messages' language.
    // Where it is not installed, the C library stays in "C": ASCII, English. Only these two
    // categories: the tool formats no numbers, dates or money, and each category is a file to load.
    (void)std::setlocale(LC_CTYPE, "");
    (void)std::setlocale(LC_MESSAGES, "");
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(cli::TextOfArgument(argv[i]));
    return cli::RunTool(arguments);
}
