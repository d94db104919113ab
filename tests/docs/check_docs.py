#!/usr/bin/env python3
"""The docs agree with each other, and the Chinese texts keep their words and their script.

Usage: tests/docs/check_docs.py [SOURCE_DIR]   (default: the tree this script is in)

Rules, each failure printed as "FILE: what is wrong":

1. Guides.  Each page of GUIDED has a Simplified (docs/zh_CN/NAME) and a Traditional
   (docs/zh_TW/NAME) guide; a missing guide fails.
2. Sections.  A guide has the English page's headings, translated as the translator likes, in
   the same order and at the same levels (#, ##, ###).
3. Commands.  Every command in the English page's command blocks appears, character for
   character, in the command blocks of the guide's section at the same place.  Command blocks are
   fenced as COMMAND_FENCES; in a "console" block only the lines after a "$ " prompt are commands,
   the rest is output.  A comment (# to the end of the line, outside quotes) is not part of the
   command and may be translated; so may the output.  A guide may show more commands.
4. Links.  Every relative link and image in README.md and docs/**.md (the guides included)
   names a file that exists, and an anchor (#...) names a heading of that page.
5. Glossary.  No user-facing Chinese text uses a word that po/GLOSSARY.md lists as replaced (its
   columns "not in zh_CN" and "not in zh_TW"; Hong Kong's and Macao's texts are held to zh_TW's).
6. Script.  No Traditional text holds a Simplified-only character, and no Simplified text a
   Traditional-only one, by OpenCC's character tables (see script_only_characters); except on a
   line that names a file of the other script, whose readers it sends there in their script.

The user-facing Chinese texts: the guides, the Windows read-mes, the manual pages and the tool's
message catalogues (their language from the file name: README.zh_TW.txt, authcode.zh_CN.1,
po/zh_TW.po), and the desktop entry and the metainfo (per key or element: Comment[zh_HK]=, xml:lang="zh_TW"; a value without a language is
the window's own Simplified Chinese).
"""
import re
import subprocess
import sys
import tempfile
import unicodedata
import xml.etree.ElementTree as ElementTree
from pathlib import Path

# The pages with a guide in each Chinese script: the English page, and the guide's name in
# docs/zh_CN/ and docs/zh_TW/.  The publisher's and contributors' pages stay English only.
GUIDED = [
    ("README.md", "README.md"),
    ("docs/using.md", "using.md"),
    ("docs/checking-downloads.md", "checking-downloads.md"),
    ("docs/library.md", "library.md"),
    ("docs/many-machines.md", "many-machines.md"),
]
GUIDE_FOLDERS = {"zh_CN": "docs/zh_CN", "zh_TW": "docs/zh_TW"}
COMMAND_FENCES = {"sh", "bash", "shell", "console", "powershell"}
OPENCC_DIR = Path("/usr/share/opencc")
SIMPLIFIED, TRADITIONAL = "Simplified", "Traditional"

FENCE = re.compile(r"^(\s*)(`{3,}|~{3,})\s*([\w+-]*)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")


# --- Markdown ----------------------------------------------------------------------------------


def blocks(text):
    """The page as ("prose", line) and ("code", info, [lines]) items, in order."""
    items, fence = [], None
    for line in text.split("\n"):
        if fence:
            if line.strip().startswith(fence[0]) and line.strip().strip(fence[0][0]) == "":
                items.append(("code", fence[1], fence[2]))
                fence = None
            else:
                fence[2].append(line)
            continue
        m = FENCE.match(line)
        if m:
            fence = (m.group(2), m.group(3).lower(), [])
        else:
            items.append(("prose", line))
    if fence:  # an unclosed fence runs to the end, as a renderer shows it
        items.append(("code", fence[1], fence[2]))
    return items


def sections(text):
    """[(level, title, [command...])]: the part before the first heading is level 0."""
    found = [(0, "", [])]
    for item in blocks(text):
        if item[0] == "prose":
            m = HEADING.match(item[1])
            if m:
                found.append((len(m.group(1)), m.group(2), []))
        elif item[1] in COMMAND_FENCES:
            found[-1][2].extend(commands(item[1], item[2]))
    return found


def strip_comment(line):
    """The line without a shell or PowerShell comment: # at the start of a word, outside quotes."""
    quote = None
    for i, ch in enumerate(line):
        if quote:
            if ch == quote:
                quote = None
        elif ch in "'\"":
            quote = ch
        elif ch == "#" and (i == 0 or line[i - 1].isspace()):
            return line[:i].rstrip()
    return line.rstrip()


def commands(info, lines):
    found = []
    for line in lines:
        text = line.strip()
        if info == "console":
            if not text.startswith("$ "):
                continue
            text = text[2:]
        text = strip_comment(text).strip()
        if text:
            found.append(text)
    return found


def slug(title):
    """The anchor a heading gets on the code hosts (GitHub's rule), before duplicates are numbered."""
    title = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", title)
    title = title.replace("`", "").replace("*", "").lower()
    kept = "".join(ch for ch in title if ch in " -_" or unicodedata.category(ch)[0] in "LMN")
    return kept.replace(" ", "-")


def anchors(text):
    found, seen = set(), {}
    for item in blocks(text):
        if item[0] == "prose":
            m = HEADING.match(item[1])
            if m:
                base = slug(m.group(2))
                n = seen.get(base, 0)
                seen[base] = n + 1
                found.add(base if n == 0 else f"{base}-{n}")
            for name in re.findall(r"<a\s+(?:name|id)=\"([^\"]+)\"", item[1]):
                found.add(name)
    return found


LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s|$)", re.M)
HTML_TARGET = re.compile(r"<(?:a|img)\b[^>]*?\b(?:href|src)=\"([^\"]+)\"")


def link_targets(text):
    """Every link and image target of the page's prose (code blocks and code spans left out)."""
    prose = "\n".join(item[1] for item in blocks(text) if item[0] == "prose")
    prose = re.sub(r"(`+)(?:(?!\1).)+?\1", "", prose, flags=re.S)
    return LINK.findall(prose) + REFERENCE.findall(prose) + HTML_TARGET.findall(prose)


# --- The checks --------------------------------------------------------------------------------


def check_guide(english_name, english, guide_name, guide):
    """Rules 2 and 3 for one guide against its English page."""
    faults = []
    want, have = sections(english), sections(guide)
    want_levels = [level for level, _, _ in want]
    have_levels = [level for level, _, _ in have]
    if want_levels != have_levels:
        outline = lambda found: " ".join("#" * level for level, _, _ in found[1:]) or "none"
        faults.append(
            f"{guide_name}: its headings are not those of {english_name}: "
            f"levels {outline(have)}, where the English page has {outline(want)}"
        )
        return faults  # the commands' sections cannot be matched
    for (level, title, wanted), (_, guide_title, shown) in zip(want, have):
        where = f'"{guide_title}" (the English "{title}")' if level else "the top"
        for command in wanted:
            if command not in shown:
                faults.append(f"{guide_name}: section {where} lacks the command: {command}")
    return faults


def check_links(path, text, root):
    faults = []
    for target in dict.fromkeys(link_targets(text)):  # each target once, in order
        if re.match(r"[a-zA-Z][a-zA-Z0-9+.-]*:", target) or target.startswith("//"):
            continue  # an address elsewhere
        file_part, _, anchor = target.partition("#")
        resolved = (path.parent / file_part).resolve() if file_part else path
        shown = path.relative_to(root)
        if not resolved.exists():
            faults.append(f"{shown}: the link {target} names no file")
        elif anchor and resolved.suffix == ".md" and resolved.is_file():
            if anchor not in anchors(resolved.read_text(encoding="utf-8")):
                faults.append(
                    f"{shown}: the link {target} names no heading of "
                    f"{resolved.relative_to(root) if root in resolved.parents else resolved}"
                )
    return faults


def script_of(tag):
    """The script a language tag reads in, by the tool's rule; None for a language not Chinese."""
    parts = re.split(r"[-_.@]", tag)
    if parts[0].lower() not in ("zh", "cmn", "yue"):
        return None
    rest = [part.lower() for part in parts[1:]]
    if "hant" in rest:
        return TRADITIONAL
    if "hans" in rest:
        return SIMPLIFIED
    return TRADITIONAL if {"tw", "hk", "mo"} & set(rest) else SIMPLIFIED


def glossary_replaced(glossary_text):
    """{script: {replaced word: the glossary's term}} from the terms table's "not in" columns."""
    replaced = {SIMPLIFIED: {}, TRADITIONAL: {}}
    header = None
    for line in glossary_text.split("\n"):
        if not line.startswith("|"):
            header = None
            continue
        cells = [cell.strip() for cell in re.split(r"(?<!\\)\|", line.strip())[1:-1]]
        if header is None:
            header = cells
            continue
        if set("".join(cells)) <= set("-: "):
            continue
        row = dict(zip(header, cells))
        for language, script in (("zh_CN", SIMPLIFIED), ("zh_TW", TRADITIONAL)):
            for word in re.split(r"[、,，;；]", row.get(f"not in {language}", "")):
                if word.strip():
                    replaced[script][word.strip()] = row.get(language, "")
    return replaced


def check_words(name, text, script, replaced):
    faults = []
    for number, line in enumerate(text.split("\n"), 1):
        for word, term in replaced[script].items():
            if word in line:
                faults.append(f"{name}:{number}: {word} is replaced by {term} (po/GLOSSARY.md)")
    return faults


def load_opencc_table(name):
    """{character: [its conversions]} from one of OpenCC's character tables."""
    compiled = OPENCC_DIR / f"{name}.ocd2"
    if not compiled.exists():
        sys.exit(f"check_docs: {compiled} is missing: install opencc (scripts/install-deps linux)")
    with tempfile.TemporaryDirectory() as folder:
        text_file = Path(folder) / f"{name}.txt"
        subprocess.run(
            ["opencc_dict", "-i", str(compiled), "-o", str(text_file), "-f", "ocd2", "-t", "text"],
            check=True,
        )
        return parse_opencc_table(text_file.read_text(encoding="utf-8"))


def parse_opencc_table(text):
    table = {}
    for line in text.split("\n"):
        key, _, values = line.partition("\t")
        if key:
            table[key] = values.split()
    return table


def script_only_characters(st, ts, regional=()):
    """{script: the characters only that script writes}, from OpenCC's Simplified-to-Traditional
    table (st), its Traditional-to-Simplified table (ts), and the regional variant tables
    (TWVariants, HKVariants), whose forms are Traditional as Taiwan and Hong Kong write it: st
    turns 峰 into the old form 峯, which Taiwan writes 峰 again.

    A character is Simplified-only when converting it to Traditional always changes it (a key of
    st whose conversions do not hold it) and it is no Traditional form anywhere (no conversion
    in st, no key of ts); Traditional-only the other way round.  So a character both scripts
    write passes in both: one that converts to itself too (台 beside 臺, 了 beside 瞭, 后 for
    "empress"), one that ts only reaches from an old variant (即, 查, 旗), one in neither table
    (着, 著); while 发 and 这 stay Simplified, and 發, 後, 臺 and 裡 Traditional."""
    simplified = set(st) | {form for forms in ts.values() for form in forms}
    traditional = set(ts) | {
        form for table in (st, *regional) for forms in table.values() for form in forms
    }
    always_changed = lambda table: {ch for ch, forms in table.items() if ch not in forms}
    return {
        SIMPLIFIED: always_changed(st) - traditional,
        TRADITIONAL: always_changed(ts) - simplified,
    }


# A line that names a file of the other script sends its readers there, in their own script
# ("[简体中文](../zh_CN/README.md)" on a Traditional page, "簡體中文說明：README.zh_CN.txt").
OTHER_SCRIPT_FILE = {
    SIMPLIFIED: re.compile(r"zh[_-](?:TW|HK|MO|Hant)", re.I),
    TRADITIONAL: re.compile(r"zh[_-](?:CN|SG|MY|Hans)", re.I),
}


def check_script(name, text, script, only):
    """Rule 6 for a text written in script: the other script's own characters, each once."""
    other = TRADITIONAL if script == SIMPLIFIED else SIMPLIFIED
    faults, seen = [], set()
    for number, line in enumerate(text.split("\n"), 1):
        if OTHER_SCRIPT_FILE[script].search(line):
            continue
        for ch in line:
            if ch in only[other] and ch not in seen:
                seen.add(ch)
                faults.append(
                    f"{name}:{number}: {ch} is a {other}-only character " f"in a {script} text"
                )
    return faults


def tagged_language(path):
    m = re.search(r"[._](zh[_-][A-Za-z]+)\.[^.]+$", path.name)
    return m.group(1) if m else None


def desktop_texts(text):
    """[(language tag, value)] of a desktop entry; a key without a tag is the program's zh_CN."""
    found = []
    for line in text.split("\n"):
        m = re.match(r"^[A-Za-z0-9-]+(?:\[([^\]]+)\])?=(.*)$", line)
        if m:
            found.append((m.group(1) or "zh_CN", m.group(2)))
    return found


def metainfo_texts(text):
    """[(language tag, text)] of an AppStream metainfo file, inherited xml:lang included."""
    lang_key = "{http://www.w3.org/XML/1998/namespace}lang"
    found = []

    def walk(element, language):
        language = element.get(lang_key, language)
        own = (element.text or "") + "".join(child.tail or "" for child in element)
        if own.strip():
            found.append((language, own.strip()))
        for child in element:
            walk(child, language)

    walk(ElementTree.fromstring(text), "zh_CN")
    return found


def chinese_texts(root):
    """[(shown name, language tag, text)] of every user-facing Chinese text."""
    texts = []
    for language, folder in GUIDE_FOLDERS.items():
        for path in sorted((root / folder).rglob("*.md")):
            texts.append((str(path.relative_to(root)), language, path.read_text(encoding="utf-8")))
    files = (
        sorted((root / "packaging/win32").glob("*README*"))
        + sorted((root / "packaging/linux").glob("*.zh_*.1"))
        + sorted((root / "po").glob("zh*.po"))
    )
    for path in files:
        language = path.stem if path.suffix == ".po" else tagged_language(path)
        if language:
            texts.append(
                (str(path.relative_to(root)), language, path.read_text(encoding="utf-8-sig"))
            )
    for path in sorted((root / "packaging/linux").glob("*.desktop")):
        for language, value in desktop_texts(path.read_text(encoding="utf-8")):
            texts.append((f"{path.relative_to(root)} [{language}]", language, value))
    for path in sorted((root / "packaging/linux").glob("*.metainfo.xml")):
        for language, value in metainfo_texts(path.read_text(encoding="utf-8")):
            texts.append((f"{path.relative_to(root)} [{language}]", language, value))
    return texts


def check_tree(root, only):
    faults = []
    for english_name, guide_file in GUIDED:
        english = (root / english_name).read_text(encoding="utf-8")
        for language, folder in GUIDE_FOLDERS.items():
            guide_name = f"{folder}/{guide_file}"
            if not (root / guide_name).exists():
                faults.append(f"{guide_name}: missing (the {language} guide of {english_name})")
                continue
            faults += check_guide(
                english_name, english, guide_name, (root / guide_name).read_text(encoding="utf-8")
            )
    for path in [root / "README.md", *sorted((root / "docs").rglob("*.md"))]:
        faults += check_links(path, path.read_text(encoding="utf-8"), root)
    replaced = glossary_replaced((root / "po/GLOSSARY.md").read_text(encoding="utf-8"))
    for name, language, text in chinese_texts(root):
        script = script_of(language)
        if script:
            faults += check_words(name, text, script, replaced)
            faults += check_script(name, text, script, only)
    return faults


def real_script_tables():
    return script_only_characters(
        load_opencc_table("STCharacters"),
        load_opencc_table("TSCharacters"),
        [load_opencc_table("TWVariants"), load_opencc_table("HKVariants")],
    )


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]).resolve()
    faults = check_tree(root, real_script_tables())
    for fault in faults:
        print("FAIL:", fault, file=sys.stderr)
    print(
        "docs: all checks passed" if not faults else f"docs: {len(faults)} faults",
        file=sys.stderr if faults else sys.stdout,
    )
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
