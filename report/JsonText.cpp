#include <cctype>

#include "authcode/HexText.h"
#include "report/Json.h"

namespace report {

namespace {

struct NestedTooDeeply {};

// nlohmann's exception ids for the faults a parse meets.
constexpr int kSyntaxErrorId = 101;
constexpr int kNumberOverflowId = 406;

// Takes every value and stops at the first fault: whether a text begins with one whole value.
struct AcceptAll : nlohmann::json_sax<Json> {
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

bool BeginsWithOneValue(std::string_view text) {
    AcceptAll accept;
    return Json::sax_parse(text, &accept, nlohmann::json::input_format_t::json, /*strict=*/false);
}

// Where the parser stood at a byte inside or outside a text (a JSON string), from the bytes
// before it, which it read without fault.
enum class TextPlace {
    Outside,
    Plain,
    Escape,          // after a backslash
    UnicodeDigits,   // within the four digits of \u
    AfterHigh,       // after a high surrogate, where \u and a low one must follow
    AfterHighSlash,  // its backslash
    Utf8Follow,      // within the continuation bytes of a UTF-8 character
};

TextPlace PlaceOf(std::string_view text, std::size_t at) {
    TextPlace place = TextPlace::Outside;
    int left = 0;               // digits of \u, or continuation bytes, still to come
    unsigned unit = 0;          // the \u escape's value so far
    bool lowSurrogate = false;  // the \u escape is the second half of a pair
    for (std::size_t i = 0; i < at; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (place) {
            case TextPlace::Outside:
                if (c == '"') place = TextPlace::Plain;
                break;
            case TextPlace::Plain:
                if (c == '"') {
                    place = TextPlace::Outside;
                } else if (c == '\\') {
                    place = TextPlace::Escape;
                } else if (c >= 0xC2) {
                    place = TextPlace::Utf8Follow;
                    left = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
                }
                break;
            case TextPlace::Escape:
                place = c == 'u' ? TextPlace::UnicodeDigits : TextPlace::Plain;
                left = 4;
                unit = 0;
                break;
            case TextPlace::UnicodeDigits:
                unit = unit << 4 |
                       static_cast<unsigned>(std::isdigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
                if (--left > 0) break;
                place = !lowSurrogate && unit >= 0xD800 && unit <= 0xDBFF ? TextPlace::AfterHigh
                                                                          : TextPlace::Plain;
                lowSurrogate = place == TextPlace::AfterHigh;
                break;
            case TextPlace::AfterHigh: place = TextPlace::AfterHighSlash; break;
            case TextPlace::AfterHighSlash:
                place = TextPlace::UnicodeDigits;
                left = 4;
                unit = 0;
                break;
            case TextPlace::Utf8Follow:
                if (--left == 0) place = TextPlace::Plain;
                break;
        }
    }
    return place;
}

// Outside a text, '-', '.', '+' and an exponent's 'e' belong to a number that must go on
// with a digit.
bool NumberNeedsDigit(std::string_view text, std::size_t at) {
    if (at == 0) return false;
    const char before = text[at - 1];
    if (before == '-' || before == '.' || before == '+') return true;
    return (before == 'e' || before == 'E') && at >= 2 &&
           std::isdigit(static_cast<unsigned char>(text[at - 2]));
}

// The character at a byte (from 1), as a person can read it: itself where it is printable,
// its value in hexadecimal otherwise.
std::string CharacterAt(std::string_view text, std::size_t byte) {
    const auto lead = static_cast<unsigned char>(text[byte - 1]);
    if (lead >= 0x20 && lead < 0x7F) return std::string(1, static_cast<char>(lead));
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length > 0 && byte - 1 + length <= text.size())
        return std::string(text.substr(byte - 1, length));
    return "0x" + authcode::HexText(lead, 2);
}

// The fault at a byte (from 1, within the text) where the parser stopped: told apart by where
// that byte stands, never by the words of nlohmann's message.
JsonFault FaultAt(std::string_view text, std::size_t byte) {
    JsonFault fault{JsonFaultKind::Unexpected, byte, {}};
    const std::size_t at = byte - 1;
    const auto c = static_cast<unsigned char>(text[at]);
    if (BeginsWithOneValue(text)) {
        fault.kind = JsonFaultKind::MoreText;
        return fault;
    }
    switch (PlaceOf(text, at)) {
        case TextPlace::Outside:
            if (NumberNeedsDigit(text, at) && !std::isdigit(c))
                fault.kind = JsonFaultKind::BadNumber;
            break;
        case TextPlace::Plain:
            if (c < 0x20) fault.kind = JsonFaultKind::ControlCharacter;
            if (c >= 0x80) fault.kind = JsonFaultKind::NotUtf8;
            break;
        case TextPlace::Utf8Follow: fault.kind = JsonFaultKind::NotUtf8; break;
        case TextPlace::Escape:
        case TextPlace::UnicodeDigits:
        case TextPlace::AfterHigh:
        case TextPlace::AfterHighSlash: fault.kind = JsonFaultKind::BadEscape; break;
    }
    if (fault.kind == JsonFaultKind::Unexpected) fault.found = CharacterAt(text, byte);
    return fault;
}

}  // namespace

std::string JsonLine(const Json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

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
        result.fault.kind = JsonFaultKind::NestedTooDeeply;
    } catch (const nlohmann::json::parse_error& e) {
        if (e.byte > text.size()) {
            result.fault.kind = JsonFaultKind::EndsEarly;
        } else if (e.id == kSyntaxErrorId && e.byte > 0) {
            result.fault = FaultAt(text, e.byte);
        } else {
            result.fault = {JsonFaultKind::Syntax, e.byte, {}};
        }
    } catch (const nlohmann::json::exception& e) {
        // A number beyond a double's range is refused as out of range rather than as a parse
        // error, and without a byte.
        result.fault.kind =
            e.id == kNumberOverflowId ? JsonFaultKind::NumberTooLarge : JsonFaultKind::Syntax;
    }
    return result;
}

ValueKind KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return ValueKind::Null;
        case Json::value_t::boolean: return ValueKind::Boolean;
        case Json::value_t::string: return ValueKind::Text;
        case Json::value_t::array: return ValueKind::List;
        case Json::value_t::object: return ValueKind::Object;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return ValueKind::Number;
        default: return ValueKind::Other;
    }
}

const char* JsonTypeName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Null: return "null";
        case ValueKind::Boolean: return "boolean";
        case ValueKind::Number: return "number";
        case ValueKind::Text: return "string";
        case ValueKind::List: return "array";
        case ValueKind::Object: return "object";
        case ValueKind::Other: break;
    }
    return "other";
}

}  // namespace report
