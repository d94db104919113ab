// An earlier report read from its file, for --compare: its facts, or what is wrong with the
// file in the messages' language.
#pragma once

#include <optional>
#include <string>

#include "report/CodeFacts.h"

namespace cli {

struct ReportFile {
    std::optional<report::CodeFacts> facts;
    std::string error;  // when there are no facts: what follows the file's name in a message
};

// Refuses a file larger than report::kMaxReportBytes before reading it whole.
ReportFile ReadReportFile(const std::string& path);

}  // namespace cli
