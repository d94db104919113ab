#include "cli/JsonText.h"

namespace cli {

namespace {

struct NestedTooDeeply {};

// nlohmann's message after its "[json.exception...] parse error at line L, column C: " lead,
// which repeats what the byte offset already says.
std::string Reason(const nlohmann::json::parse_error& e) {
    const std::string what = e.what();
    const std::size_t column = what.find(", column ");
    const std::size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

std::string JsonLine(const Json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

JsonParse ParseJson(std::string_view text) {
    // The parser keeps its own stack, so depth costs no call stack; the limit keeps a small
    // file from becoming a large tree.
    const Json::parser_callback_t refuseDeepNesting = [](int depth, Json::parse_event_t event, Json&) {
        const bool opens = event == Json::parse_event_t::object_start ||
                           event == Json::parse_event_t::array_start;
        if (opens && depth >= kMaxJsonDepth) throw NestedTooDeeply{};
        return true;
    };
    JsonParse result;
    try {
        result.value = Json::parse(text, refuseDeepNesting);
    } catch (const NestedTooDeeply&) {
        result.error = "values nested more than " + std::to_string(kMaxJsonDepth) + " deep";
    } catch (const nlohmann::json::parse_error& e) {
        if (e.byte > text.size()) {
            result.error = "the text ends in the middle of a value (is the file cut short?)";
        } else {
            result.error = Reason(e);
            result.byte = e.byte;
        }
    }
    return result;
}

const char* JsonKindName(Json::value_t kind) {
    switch (kind) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "true or false";
        case Json::value_t::string: return "a text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        default: return "another kind of value";
    }
}

}  // namespace cli
