// Reads an earlier report of `authcode-cli --json` (of this version or an older one that lacks
// the newer keys) into the facts a comparison needs; any other input gives a clear error.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/ReportFacts.h"

namespace cli {

// A report is under 2 KiB; a file many times that size is refused before it is read whole.
inline constexpr std::size_t kMaxReportBytes = 64 * 1024;

struct ReportRead {
    std::optional<ReportFacts> facts;
    std::string error;  // when there are no facts: what is wrong with the file
};

// The file's bytes as they are: UTF-8, with or without a byte-order mark, or UTF-16 with one
// (what a Windows shell may write when the output is redirected).
ReportRead ParseReport(std::string_view content);

ReportRead ReadReportFile(const std::string& path);

}  // namespace cli
