// Writing JSON, apart from reading it (JsonText.cpp): the report's writer needs no messages.
#include "cli/JsonText.h"

namespace cli {

std::string JsonLine(const Json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace cli
