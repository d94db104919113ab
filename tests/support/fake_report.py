"""Reports as `authcode-cli --json` writes them, made from a processor text alone, for tests that
need another machine's report. The code is computed as the tool computes it (MD5 of the text and
the suffix, digits 9-14 and 19-24), so the tool and the fleet's controller accept the report;
`forged()` gives one whose code does not follow from its text."""

import hashlib

SUFFIX = "826194"
GROUP_KEYS = ("feature_flags", "signature", "leaf3_edx", "leaf3_ecx")


def digest_of(processor_text):
    """The 32 upper-case digits the code is cut from."""
    return hashlib.md5((processor_text + SUFFIX).encode("ascii")).hexdigest().upper()


def code_of(processor_text):
    digest = digest_of(processor_text)
    return digest[8:14] + "-" + digest[18:24]


def groups_of(processor_text):
    return dict(zip(GROUP_KEYS, processor_text.split("-"))) if processor_text else None


def report(processor_text, base=None, **keys):
    """A copy of base (a report, or a minimal one) with this processor text, its groups, digest
    and code; keys replace any other member afterwards."""
    doc = dict(
        base
        or {
            "hypervisor": False,
            "hypervisor_vendor": None,
            "suffix": SUFFIX,
            "digest_service": "stand-in",
        }
    )
    doc["processor_text"] = processor_text
    doc["groups"] = groups_of(processor_text)
    doc["digest"] = digest_of(processor_text)
    doc["code"] = code_of(processor_text)
    doc.update(keys)
    return doc


def with_group(base, group, value):
    """base with one register group (0-3) replaced by value, an int, and its code made anew."""
    groups = base["processor_text"].split("-")
    groups[group] = "%08X" % value
    return report("-".join(groups), base)


def forged(base, group=0, value=None):
    """base with one register group edited and its code kept: what the reader must refuse."""
    groups = base["processor_text"].split("-")
    value = int(groups[group], 16) ^ 1 if value is None else value
    edited = with_group(base, group, value)
    edited["code"], edited["digest"] = base["code"], base["digest"]
    return edited
