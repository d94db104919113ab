"""The language of the table, its notes and the summary: the one authcode_language names, else
the controller's, chosen from LANGUAGE, LC_ALL, LC_MESSAGES and LANG as authcode-cli chooses its
own. The words come from authcode-cli's catalogues (a sentence the tool also prints is the same
message), found where the controller's authcode-cli finds them; without a catalogue, English.
Only text for people is translated: the reports, the status words of a verdict, the settings and
the accept value stay as they are."""

import gettext
import os
import struct

DOMAIN = "authcode-cli"
ENGLISH, SIMPLIFIED, TRADITIONAL = "en", "zh_CN", "zh_TW"

# Languages written in Chinese characters whose readers read standard written Chinese.
_CHINESE = ("zh", "cmn", "yue", "hak", "nan", "lzh")
# Regions whose schools and newspapers use Traditional characters; any other reads Simplified.
_TRADITIONAL_REGIONS = ("tw", "hk", "mo")


def N_(text):
    """Marks a message kept in a constant, translated where it is shown."""
    return text


def language_of_name(name):
    """en, zh_CN or zh_TW for a locale or language name ("zh_HK.UTF-8", "zh-Hant", "C"), or
    None for a language without a catalogue."""
    name = str(name).split(".")[0].split("@")[0]
    parts = [p.lower() for p in name.replace("-", "_").split("_")]
    if parts[0] in ("c", "posix", "en"):
        return ENGLISH
    if parts[0] not in _CHINESE:
        return None
    script = region = ""
    for part in parts[1:]:
        if len(part) == 4 and part.isalpha() and part.isascii() and not script and not region:
            script = part
        elif not region and (
            (len(part) == 2 and part.isalpha() and part.isascii())
            or (len(part) == 3 and part.isdigit())
        ):
            region = part
    # A script named outright ("zh-Hans-HK") is what the reader reads, whatever the region.
    if script in ("hant", "hans"):
        return TRADITIONAL if script == "hant" else SIMPLIFIED
    return TRADITIONAL if region in _TRADITIONAL_REGIONS else SIMPLIFIED


def language_of_environment(environ=None):
    """The language the controller's settings ask for. The plain C locale ignores LANGUAGE,
    as gettext does."""
    environ = os.environ if environ is None else environ
    locale = next((environ[k] for k in ("LC_ALL", "LC_MESSAGES", "LANG") if environ.get(k)), "C")
    if locale in ("C", "POSIX"):
        return ENGLISH
    if environ.get("LANGUAGE"):
        found = (language_of_name(n) for n in environ["LANGUAGE"].split(":") if n)
        return next((language for language in found if language), ENGLISH)
    return language_of_name(locale) or ENGLISH


def catalogue_folders(compare_cli):
    """Where the controller's authcode-cli finds its catalogues: beside it in a build folder,
    or in its prefix's share/locale; then the system's."""
    folders = []
    if compare_cli:
        here = os.path.dirname(os.path.abspath(compare_cli))
        folders += [os.path.join(here, "locale"), os.path.join(here, "..", "share", "locale")]
    return folders + ["/usr/share/locale"]


def translation(language, compare_cli):
    """The catalogue of language, or English where there is none."""
    if language in (SIMPLIFIED, TRADITIONAL):
        for folder in catalogue_folders(compare_cli):
            path = os.path.join(folder, language, "LC_MESSAGES", DOMAIN + ".mo")
            try:
                with open(path, "rb") as f:
                    return gettext.GNUTranslations(f)
            except (OSError, ValueError, EOFError, struct.error):
                continue
    return gettext.NullTranslations()


def every_translation(compare_cli):
    """The catalogue of each language that has one, English first."""
    found = [translation(language, compare_cli) for language in (SIMPLIFIED, TRADITIONAL)]
    return [gettext.NullTranslations()] + [
        t for t in found if type(t) is not gettext.NullTranslations
    ]


_current = gettext.NullTranslations()


def use(language, compare_cli):
    """Shows the texts of this process in language from now on."""
    global _current
    _current = translation(language, compare_cli)


def _(text):
    return _current.gettext(text)
