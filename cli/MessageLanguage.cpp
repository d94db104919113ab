#include "cli/MessageLanguage.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace cli {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    return out;
}

bool IsAlpha(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return (c | 32) >= 'a' && (c | 32) <= 'z'; });
}

bool IsDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// The languages written in Chinese characters whose readers read standard written Chinese: the
// macrolanguage itself and the members of it that glibc has locales for.
constexpr std::array<std::string_view, 6> kChineseLanguages = {"zh",  "cmn", "yue",
                                                               "hak", "nan", "lzh"};

// The regions whose schools and newspapers use Traditional characters (ISO 3166 codes). The
// mainland, Singapore and Malaysia use Simplified, as do most readers elsewhere: every other
// region, or none, reads Simplified.
constexpr std::array<std::string_view, 3> kTraditionalRegions = {"tw", "hk", "mo"};

bool Among(std::string_view value, const auto& list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

MessageLanguage MessageLanguageOfName(std::string_view name) {
    // "zh_HK.UTF-8@stroke": the charset and the modifier say nothing about the language.
    name = name.substr(0, std::min(name.find('.'), name.find('@')));
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find_first_of("_-", start), name.size());
        parts.push_back(Lower(name.substr(start, end - start)));
        start = end + 1;
    }
    const std::string& language = parts.front();
    if (language == "c" || language == "posix" || language == "en") return MessageLanguage::English;
    if (!Among(language, kChineseLanguages)) return MessageLanguage::Other;
    std::string_view script, region;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.size() == 4 && IsAlpha(part) && script.empty() && region.empty())
            script = part;
        else if (((part.size() == 2 && IsAlpha(part)) || (part.size() == 3 && IsDigits(part))) &&
                 region.empty())
            region = part;
    }
    // A script the user named outright ("zh-Hans-HK") is what they read, whatever the region.
    if (script == "hant") return MessageLanguage::Traditional;
    if (script == "hans") return MessageLanguage::Simplified;
    return Among(region, kTraditionalRegions) ? MessageLanguage::Traditional
                                              : MessageLanguage::Simplified;
}

MessageLanguage MessageLanguageOfList(std::string_view names, char separator) {
    for (std::size_t start = 0; start < names.size();) {
        const std::size_t end = std::min(names.find(separator, start), names.size());
        const std::string_view name = names.substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;
        if (const MessageLanguage language = MessageLanguageOfName(name);
            language != MessageLanguage::Other) {
            return language;
        }
    }
    return MessageLanguage::English;
}

MessageLanguage ChosenMessageLanguage(std::string_view locale, std::string_view list,
                                      char separator) {
    if (locale == "C" || locale == "POSIX") return MessageLanguage::English;
    if (!list.empty()) return MessageLanguageOfList(list, separator);
    const MessageLanguage language = MessageLanguageOfName(locale);
    return language == MessageLanguage::Other ? MessageLanguage::English : language;
}

MessageLanguage ShownMessageLanguage(MessageLanguage wanted, bool (*shows)(MessageLanguage)) {
    using enum MessageLanguage;
    if (wanted != Simplified && wanted != Traditional) return English;
    if (shows(wanted)) return wanted;
    const MessageLanguage other = wanted == Simplified ? Traditional : Simplified;
    return shows(other) ? other : English;
}

const char* CatalogueName(MessageLanguage language) {
    switch (language) {
        case MessageLanguage::Simplified: return "zh_CN";
        case MessageLanguage::Traditional: return "zh_TW";
        default: return nullptr;
    }
}

}  // namespace cli
