// The terminal's charset is the locale's (LC_CTYPE): UTF-8 nearly everywhere, but GB2312, GBK,
// GB18030, Big5, Big5-HKSCS and EUC-TW are still in use for Chinese. The "C" locale's ASCII
// is taken as UTF-8, as the tool has always written it there.
#include "cli/SystemIo.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>
#include <cwchar>

#include "cli/ErrorText.h"

namespace cli {

namespace {

// A byte the charset cannot read, kept inside UTF-8 text as U+DC80..U+DCFF (a lone surrogate,
// which no UTF-8 text holds), so that it goes back out as the same byte.
constexpr unsigned char kKeptByteLead = 0xED;

bool NeedsConversion() {
    const char* charset = nl_langinfo(CODESET);
    return std::strcmp(charset, "UTF-8") != 0 && std::strcmp(charset, "ANSI_X3.4-1968") != 0;
}

bool IsKeptByte(std::string_view text, std::size_t at) {
    return at + 2 < text.size() && static_cast<unsigned char>(text[at]) == kKeptByteLead &&
           (static_cast<unsigned char>(text[at + 1]) & 0xFE) == 0xB2;
}

// Converts as much of in as the charsets allow; returns where it stopped (in.size() when done).
std::size_t ConvertPart(iconv_t converter, std::string_view in, std::string& out) {
    char* from = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char buffer[4096];
    while (left > 0) {
        char* to = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t result = iconv(converter, &from, &left, &to, &room);
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) break;
    }
    return in.size() - left;
}

// One character's length in UTF-8 from its lead byte (1 for a byte that leads nothing).
std::size_t Utf8Length(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(handle_);  // nothing left to flush: every charset here is stateless
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

// UTF-8 to the locale's charset; a kept byte goes out as itself, a character the charset has
// no code for as "?".
std::string ToSystem(std::string_view text) {
    if (!NeedsConversion()) return std::string(text);
    const Converter converter(nl_langinfo(CODESET), "UTF-8");
    if (!converter.ok()) return std::string(text);  // a charset iconv does not know: as it is
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (IsKeptByte(text, at)) {
            out += static_cast<char>(0x80 | ((static_cast<unsigned char>(text[at + 1]) & 1) << 6) |
                                     (static_cast<unsigned char>(text[at + 2]) & 0x3F));
            at += 3;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !IsKeptByte(text, end)) ++end;
        at += ConvertPart(converter.get(), text.substr(at, end - at), out);
        if (at < end) {
            out += '?';
            at += Utf8Length(static_cast<unsigned char>(text[at]));
        }
    }
    return out;
}

bool WriteAll(std::FILE* stream, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

}  // namespace

std::string TextOfArgument(std::string_view argument) {
    if (!NeedsConversion()) return std::string(argument);
    const Converter converter("UTF-8", nl_langinfo(CODESET));
    if (!converter.ok()) return std::string(argument);
    std::string out;
    for (std::size_t at = 0; at < argument.size();) {
        at += ConvertPart(converter.get(), argument.substr(at), out);
        if (at < argument.size()) {
            const auto byte = static_cast<unsigned char>(argument[at++]);
            if (byte < 0x80) {
                out += static_cast<char>(byte);
            } else {
                out += static_cast<char>(kKeptByteLead);
                out += static_cast<char>(0xB2 | ((byte >> 6) & 1));
                out += static_cast<char>(0x80 | (byte & 0x3F));
            }
            iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);  // start afresh after it
        }
    }
    return out;
}

std::FILE* OpenForReading(const std::string& path) {
    return std::fopen(ToSystem(path).c_str(), "rb");
}

void WriteOutput(std::string_view text) {
    (void)WriteAll(stdout, ToSystem(text));
}  // FlushOutput tells

// A lost error message has nowhere left to be reported.
void WriteError(std::string_view text) { (void)WriteAll(stderr, ToSystem(text)); }

bool LocaleCharsetEncodes(std::string_view text) {
    if (!NeedsConversion()) return true;
    const Converter converter(nl_langinfo(CODESET), "UTF-8");
    if (!converter.ok()) return true;  // written as it is, as ToSystem does
    std::string out;
    return ConvertPart(converter.get(), text, out) == text.size();
}

void WriteJsonOutput(std::string_view json) { (void)WriteAll(stdout, json); }

bool FlushOutput() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

int SystemCharacterWidth(char32_t character) {
    // glibc's wchar_t is the character's Unicode value in every locale.
    return character < 0x80 ? -1 : wcwidth(static_cast<wchar_t>(character));
}

// The C library's own words, as every other program here says them.
ErrorWording SystemErrorWording() { return ErrorWording::CLibrary; }

}  // namespace cli
