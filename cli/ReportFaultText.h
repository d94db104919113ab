// What is wrong with a report or its JSON, in the messages' language.
#pragma once

#include <string>

#include "report/Json.h"
#include "report/ReportReader.h"

namespace cli {

// "is empty", "is not JSON at byte 3: ...": what follows the file's name in a message.
std::string ReportFaultText(const report::ReportFault& fault);

// "more text follows the JSON value", "unexpected 'A'": what is wrong, without where.
std::string JsonFaultText(const report::JsonFault& fault);

}  // namespace cli
