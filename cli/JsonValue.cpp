/*
 * Reads JSON text into a JsonValue tree by recursive descent. One JsonParser walks the text with a
 * single byte position, and each Parse method consumes its own construct. On error a method
 * returns false once Fail has recorded the message, and every caller passes that false straight
 * up. Arrays and objects share ParseSequence, which enforces the depth limit, and string escapes
 * are decoded into UTF-8 through AppendUtf8.
 */
#include "cli/JsonValue.h"

namespace cli {

namespace {

class JsonParser {
public:
    explicit JsonParser(std::string_view text) : text_(text) {}

    // The whole text must be exactly one value, with only whitespace around it. For example, "1 2"
    // reads 1, skips to the '2', and fails with "more text after the end of the JSON value at byte
    // 3".
    JsonParse Parse() {
        JsonParse result;
        JsonValue value;
        SkipSpace();
        if (ParseValue(value, 0)) {
            SkipSpace();
            if (pos_ == text_.size()) {
                result.value = std::move(value);
                return result;
            }
            Fail("more text after the end of the JSON value");
        }
        result.error = error_;
        return result;
    }

private:
    // At the end of the text the message is always the cut-short one, whatever what says, which is
    // why callers pass "" there. Otherwise the byte is pos_ + 1, counted from 1. It always returns
    // false, so callers can return its result directly.
    bool Fail(const std::string& what) {
        if (pos_ >= text_.size()) {
            error_ = "the text ends in the middle of a value (is the file cut short?)";
        } else {
            error_ = what + " at byte " + std::to_string(pos_ + 1);
        }
        return false;
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    // Peek does no bounds check, so callers test AtEnd first, or call it only where a byte has
    // just been seen.
    char Peek() const { return text_[pos_]; }

    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) {
            ++pos_;
        }
    }

    // depth counts the enclosing arrays and objects: the top-level value gets 0, and its own
    // brackets make 1. Kind is set before parsing, and 'f' relies on boolean already being false.
    bool ParseValue(JsonValue& out, int depth) {
        if (AtEnd()) return Fail("");
        switch (Peek()) {
            case '{': return ParseObject(out, depth + 1);
            case '[': return ParseArray(out, depth + 1);
            case '"': out.kind = JsonValue::Kind::String; return ParseString(out.text);
            case 't': out.kind = JsonValue::Kind::Boolean; out.boolean = true; return ParseWord("true");
            case 'f': out.kind = JsonValue::Kind::Boolean; return ParseWord("false");
            case 'n': out.kind = JsonValue::Kind::Null; return ParseWord("null");
            default:
                if (Peek() == '-' || IsDigit(Peek())) {
                    out.kind = JsonValue::Kind::Number;
                    return ParseNumber(out.text);
                }
                return Fail("unexpected character");
        }
    }

    bool ParseWord(std::string_view word) {
        for (char c : word) {
            if (AtEnd()) return Fail("");
            if (Peek() != c) return Fail("unexpected character");
            ++pos_;
        }
        return true;
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // At least one digit is required, so "1." and "1e" fail here with "a digit expected".
    bool Digits() {
        if (AtEnd()) return Fail("");
        if (!IsDigit(Peek())) return Fail("a digit expected");
        while (!AtEnd() && IsDigit(Peek())) ++pos_;
        return true;
    }

    // The number is kept as written, not converted, so no precision is lost and no range is
    // checked. A leading 0 takes no further digits: "01" stops after the 0, and the '1' then fails
    // as more text, or as "',' or ']' expected" inside a list.
    bool ParseNumber(std::string& out) {
        const std::size_t start = pos_;
        if (Peek() == '-') ++pos_;
        if (AtEnd()) return Fail("");
        if (Peek() == '0') {
            ++pos_;
        } else if (!Digits()) {
            return false;
        }
        if (!AtEnd() && Peek() == '.') {
            ++pos_;
            if (!Digits()) return false;
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++pos_;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++pos_;
            if (!Digits()) return false;
        }
        out.assign(text_.substr(start, pos_ - start));
        return true;
    }

    // Exactly four hexadecimal digits in either case, built most significant first; for example,
    // "00e9" gives 0xE9.
    bool Hex4(std::uint32_t& unit) {
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            if (AtEnd()) return Fail("");
            const char c = Peek();
            unsigned digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else return Fail("four hexadecimal digits expected after \\u");
            unit = unit * 16 + digit;
            ++pos_;
        }
        return true;
    }

    // After the backslash and the 'u': one character, or a surrogate pair written as two.
    bool ParseUnicodeEscape(std::string& out) {
        std::uint32_t unit;
        if (!Hex4(unit)) return false;
        // A lone low surrogate is refused, and a high one is always combined below, so no
        // surrogate value ever reaches AppendUtf8.
        if (unit >= 0xDC00 && unit <= 0xDFFF) return Fail("a low surrogate without a high one");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (!ParseWord("\\u")) return false;
            std::uint32_t low;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail("a high surrogate without a low one");
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, unit);
        return true;
    }

    // It is called with pos_ on the opening quote. Unescaped bytes of 0x80 and above are copied
    // through unchanged.
    bool ParseString(std::string& out) {
        ++pos_;  // the opening quote
        while (true) {
            if (AtEnd()) return Fail("");
            const auto c = static_cast<unsigned char>(Peek());
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c < 0x20) return Fail("a control character inside a string");
            ++pos_;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (AtEnd()) return Fail("");
            const char escaped = Peek();
            ++pos_;
            switch (escaped) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u':
                    if (!ParseUnicodeEscape(out)) return false;
                    break;
                default:
                    // Stepping back makes the reported byte the escape letter itself: for "\x",
                    // the error names the 'x', not the byte after it.
                    --pos_;
                    return Fail("an unknown escape in a string");
            }
        }
    }

    // The elements of an array or the members of an object, each read by parseOne, up to the
    // closing bracket.
    template <typename ParseOne>
    bool ParseSequence(char close, int depth, ParseOne parseOne) {
        // The check comes before the bracket is consumed, so the error points at the bracket that
        // opens the 65th level. This also bounds the recursion.
        if (depth > kMaxJsonDepth) return Fail("values nested too deeply");
        ++pos_;  // the opening bracket
        SkipSpace();
        // An empty "[]" or "{}" is accepted. A trailing comma is not: in "[1,]", parseOne must
        // read a value and meets ']'.
        if (!AtEnd() && Peek() == close) {
            ++pos_;
            return true;
        }
        while (true) {
            SkipSpace();
            if (!parseOne()) return false;
            SkipSpace();
            if (AtEnd()) return Fail("");
            if (Peek() == close) {
                ++pos_;
                return true;
            }
            if (Peek() != ',') return Fail(std::string("',' or '") + close + "' expected");
            ++pos_;
        }
    }

    bool ParseArray(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::Array;
        // Each element is added before it is parsed, so it is filled in place. On failure the
        // partly read tree is never handed out, because Parse sets no value.
        return ParseSequence(']', depth, [&] {
            out.items.emplace_back();
            return ParseValue(out.items.back(), depth);
        });
    }

    bool ParseObject(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::Object;
        // keys and items grow together, one entry each per member, so keys[i] names items[i]. A
        // repeated name is stored twice, and Find picks the last one.
        return ParseSequence('}', depth, [&] {
            if (AtEnd()) return Fail("");
            if (Peek() != '"') return Fail("a member name in quotes expected");
            out.keys.emplace_back();
            if (!ParseString(out.keys.back())) return false;
            SkipSpace();
            if (AtEnd()) return Fail("");
            if (Peek() != ':') return Fail("':' expected");
            ++pos_;
            SkipSpace();
            out.items.emplace_back();
            return ParseValue(out.items.back(), depth);
        });
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

// Uses one to four bytes depending on the range. For example, 0xE9 becomes 0xC0|3 = 0xC3 followed
// by 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The search runs backwards from the last key, so a repeated name yields its last value. Anything
// that is not an object gives nullptr.
const JsonValue* JsonValue::Find(std::string_view key) const {
    if (kind != Kind::Object) return nullptr;
    for (std::size_t i = keys.size(); i-- > 0;) {
        if (keys[i] == key) return &items[i];
    }
    return nullptr;
}

// Each call uses a fresh parser, so no position or error carries over from one call to the next.
JsonParse ParseJson(std::string_view text) { return JsonParser(text).Parse(); }

const char* JsonKindName(JsonValue::Kind kind) {
    switch (kind) {
        case JsonValue::Kind::Null: return "null";
        case JsonValue::Kind::Boolean: return "true or false";
        case JsonValue::Kind::Number: return "a number";
        case JsonValue::Kind::String: return "a text";
        case JsonValue::Kind::Array: return "a list";
        case JsonValue::Kind::Object: return "an object";
    }
    // This covers a Kind value outside the listed enumerators.
    return "a value";
}

}  // namespace cli
