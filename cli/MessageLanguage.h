// Which catalogue a language name asks for, the same on every system: Linux hands over its
// locale names (zh_HK.UTF-8, LANGUAGE's list), Windows its display language (zh-HK) and
// AUTHCODE_LANG, in whichever of the usual spellings the user wrote.
#pragma once

#include <string_view>

namespace cli {

enum class MessageLanguage {
    English,      // the messages as written in the sources
    Simplified,   // po/zh_CN.po
    Traditional,  // po/zh_TW.po
    Other,        // a language the tool has no catalogue for
};

// The catalogue for one name such as "zh_HK.UTF-8", "zh-Hant", "zh-Hans-SG", "cmn_TW", "en_US",
// "C". Chinese (and its languages that are written in Chinese characters, such as Mandarin
// "cmn" and Cantonese "yue") take their script from the script tag where the name has one
// ("Hant", "Hans"), otherwise from the region: Taiwan, Hong Kong and Macao read Traditional,
// the mainland, Singapore and Malaysia Simplified, and so does any other region or none.
MessageLanguage MessageLanguageOfName(std::string_view name);

// The first name of a list (LANGUAGE's "fr:zh_HK:en") that is English or has a catalogue;
// English where none has. The other languages are passed over, as gettext passes them over.
MessageLanguage MessageLanguageOfList(std::string_view names, char separator);

// The language the user's settings ask for, by one rule on every system. The list (LANGUAGE on
// Linux, AUTHCODE_LANG on Windows, separated by separator) decides where it is set, except in
// the plain "C" locale, where gettext reads no list either: that locale means ASCII and the
// messages as written ("C.UTF-8" is not plain: there the list is read). Otherwise the locale's
// name decides (the messages' locale on Linux, the display language on Windows).
MessageLanguage ChosenMessageLanguage(std::string_view locale, std::string_view list,
                                      char separator);

// The language the messages can be shown in: wanted where the charset can show its catalogue
// (shows says), otherwise the other Chinese script where it can (a GB2312 terminal shows
// Simplified, a Big5 one Traditional), otherwise English, which every charset shows.
MessageLanguage ShownMessageLanguage(MessageLanguage wanted, bool (*shows)(MessageLanguage));

// The catalogue's own name ("zh_CN", "zh_TW"), or nullptr for English and Other.
const char* CatalogueName(MessageLanguage language);

}  // namespace cli
