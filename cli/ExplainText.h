// This machine's report for people: each step of the code, in the user's language.
#pragma once

#include <string>

#include "report/MachineReport.h"

namespace cli {

std::string ExplainText(const report::MachineReport& report);

}  // namespace cli
