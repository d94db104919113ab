// The messages from the catalogues compiled into the program (generated from po/*.po), so that
// the program remains one file. The user's display language chooses, AUTHCODE_LANG overrides;
// both by the rule every system shares (MessageLanguage).
#include "cli/Messages.h"

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <span>

#include "MessageCatalogues.h"
#include "cli/MessageLanguage.h"
#include "cli/WideTextWin32.h"

namespace cli {

namespace {

std::span<const catalogues::Entry> chosen;

std::span<const catalogues::Entry> CatalogueOf(MessageLanguage language) {
    switch (language) {
        case MessageLanguage::Simplified: return catalogues::kZhCn;
        case MessageLanguage::Traditional: return catalogues::kZhTw;
        default: return {};
    }
}

// The display language's name as the system spells it ("zh-HK", "zh-Hant-TW"); empty when
// the system cannot name it, and English shows.
std::string DisplayLanguageName() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (LCIDToLocaleName(locale, name, LOCALE_NAME_MAX_LENGTH, 0) == 0) return {};
    return Utf8FromWide(name);
}

}  // namespace

void ChooseMessageLanguage() {
    // AUTHCODE_LANG is a list as LANGUAGE is ("zh_TW", "zh-HK:en", "zh-Hant"); unset or empty,
    // the display language decides. Any character reaches a console or a file, so the script
    // asked for is the one shown.
    const wchar_t* wanted = _wgetenv(L"AUTHCODE_LANG");
    const std::string list = wanted ? Utf8FromWide(wanted) : std::string();
    chosen = CatalogueOf(ChosenMessageLanguage(DisplayLanguageName(), list, ':'));
}

const char* Tr(const char* english) {
    for (const catalogues::Entry& entry : chosen) {
        if (std::strcmp(entry.english, english) == 0) return entry.translated;
    }
    return english;
}

}  // namespace cli
