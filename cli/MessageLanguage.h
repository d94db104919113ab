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

// The catalogue's own name ("zh_CN", "zh_TW"), or nullptr for English and Other.
const char* CatalogueName(MessageLanguage language);

}  // namespace cli
