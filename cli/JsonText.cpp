#include "cli/JsonText.h"

#include "cli/Messages.h"

namespace cli {

namespace {

struct NestedTooDeeply {};

// nlohmann's message without its "[json.exception...] " lead, nor the "parse error at line L,
// column C: " that repeats what the byte offset already says.
std::string Reason(const nlohmann::json::exception& e) {
    std::string what = e.what();
    if (const std::size_t lead = what.find("] "); lead != std::string::npos) what.erase(0, lead + 2);
    if (const std::size_t column = what.find(", column "); column != std::string::npos) {
        if (const std::size_t colon = what.find(": ", column); colon != std::string::npos) {
            what.erase(0, colon + 2);
        }
    }
    return what;
}

}  // namespace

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
        result.error = Fill(Tr("values nested more than %s deep"), {std::to_string(kMaxJsonDepth)});
    } catch (const nlohmann::json::parse_error& e) {
        if (e.byte > text.size()) {
            result.error = Tr("the text ends in the middle of a value (is the file cut short?)");
        } else {
            result.error = Reason(e);
            result.byte = e.byte;
        }
    } catch (const nlohmann::json::exception& e) {
        // A number beyond a double's range is refused as out of range rather than as a parse error.
        result.error = Reason(e);
    }
    return result;
}

const char* JsonKindName(Json::value_t kind) {
    switch (kind) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return TrLater("true or false");
        case Json::value_t::string: return TrLater("a text");
        case Json::value_t::array: return TrLater("a list");
        case Json::value_t::object: return TrLater("an object");
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return TrLater("a number");
        default: return TrLater("another kind of value");
    }
}

}  // namespace cli
