#include "cli/SystemIo.h"

namespace cli {

std::FILE* OpenForReading(const std::string& path) { return std::fopen(path.c_str(), "rb"); }

void WriteOutput(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// A lost error message has nowhere left to be reported.
void WriteError(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

bool FlushOutput() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

}  // namespace cli
