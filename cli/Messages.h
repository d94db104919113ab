// The tool's messages in its user's language, keyed by their English text. What scripts read
// (the code, the JSON, the cause words, the exit status) never passes through here.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "authcode/Translatable.h"

namespace cli {

// Chooses the language from the user's settings; until then every message is English.
void ChooseMessageLanguage();

// The message in the chosen language, or the English text itself where there is none.
const char* Tr(const char* english);

// Marks a text for translation where it is defined, when Tr translates it where it is shown.
using authcode::TrLater;

using authcode::Fill;

}  // namespace cli
