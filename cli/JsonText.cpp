#include "cli/JsonText.h"

#include "cli/Messages.h"

namespace cli {

namespace {

struct NestedTooDeeply {};

// What is wrong, in the messages' language: nlohmann's own words are English, so its message
// only tells which kind of fault this is, and the text at the byte it names shows where.
struct FaultKind {
    const char* clue;  // a part of nlohmann's message
    const char* reason;
};
constexpr FaultKind kFaultKinds[] = {
    {"expected end of input", TrLater("more text follows the JSON value")},
    {"control character",
     TrLater("a text holds a control character, which must be written as an escape")},
    {"ill-formed UTF-8", TrLater("a text holds a byte that is not UTF-8")},
    {"invalid string", TrLater("a text holds an escape sequence that is not valid")},
    {"invalid number", TrLater("a number is not written as JSON writes numbers")},
    {"number overflow", TrLater("a number is too large")},
};

// The character at a byte (from 1), as a person can read it: itself where it is printable,
// its value in hexadecimal otherwise.
std::string CharacterAt(std::string_view text, std::size_t byte) {
    if (byte == 0 || byte > text.size()) return {};
    const auto lead = static_cast<unsigned char>(text[byte - 1]);
    if (lead >= 0x20 && lead < 0x7F) return std::string(1, static_cast<char>(lead));
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length > 0 && byte - 1 + length <= text.size())
        return std::string(text.substr(byte - 1, length));
    constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[lead >> 4] + kDigits[lead & 0xF];
}

std::string Reason(const nlohmann::json::exception& e, std::string_view text, std::size_t byte) {
    const std::string_view what = e.what();
    for (const FaultKind& kind : kFaultKinds) {
        if (what.find(kind.clue) != std::string_view::npos) return Tr(kind.reason);
    }
    if (const std::string found = CharacterAt(text, byte); !found.empty()) {
        return Fill(Tr("unexpected '%s'"), {found});
    }
    return Tr("a syntax error");
}

}  // namespace

JsonParse ParseJson(std::string_view text) {
    // The parser keeps its own stack, so depth costs no call stack; the limit keeps a small
    // file from becoming a large tree.
    const Json::parser_callback_t refuseDeepNesting = [](int depth, Json::parse_event_t event,
                                                         Json&) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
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
            result.error = Reason(e, text, e.byte);
            result.byte = e.byte;
        }
    } catch (const nlohmann::json::exception& e) {
        // A number beyond a double's range is refused as out of range rather than as a parse error.
        result.error = Reason(e, text, 0);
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
