"""One table from the tables of several controllers (each run with its own inventory, or its own
--limit, into its own reports folder): every host's row, sorted, with "hosts with this code"
counted over all of them. A host in more than one table keeps the row that was read (not
"not read"), and of those the one read last. A table may be in any language there is a
catalogue for; the merged table is in the merger's, its notes as each controller wrote them."""

import csv
import re

from . import language, status, table

# What csv_field put before a formula; Markdown shows the text without it.
FORMULA_GUARD = re.compile(r"(^|[;,\t])'(?=[=+@]|-.)")


class MergeError(ValueError):
    pass


def rows_of(csv_text, where, translations=None):
    """The rows of one authcode.csv, their status words as the verdicts say them. translations:
    the gettext of each language a table may be in."""
    if csv_text.startswith(table.BOM):
        csv_text = csv_text[len(table.BOM) :]
    lines = list(csv.reader(csv_text.splitlines()))
    shown = None
    for t in translations or language.every_translation(""):
        if lines and lines[0] == table.csv_header(t.gettext):
            shown = {t.gettext(text): word for word, text in status.SHOWN.items()}
            break
    if shown is None or any(len(line) != len(table.COLUMNS) for line in lines[1:]):
        raise MergeError("%s is not a table of the fleet role" % where)
    rows = [dict(zip(table.COLUMNS, line)) for line in lines[1:]]
    for row in rows:
        row["status"] = shown.get(row["status"], row["status"])
    return rows


def _rank(row):
    return (row["status"] != status.NOT_READ, row["read_at"])


def merged_rows(tables, translations=None):
    """tables: (csv_text, where) of each controller. The rows of all hosts, sorted by host."""
    chosen = {}
    for csv_text, where in tables:
        for row in rows_of(csv_text, where, translations):
            if row["host"] not in chosen or _rank(row) > _rank(chosen[row["host"]]):
                chosen[row["host"]] = row
    return table.count_holders([chosen[name] for name in sorted(chosen)])


def markdown_table(rows):
    """The Markdown table of merged rows: their text as the controllers' own Markdown shows it."""
    return table.markdown_table(
        [{k: FORMULA_GUARD.sub(r"\1", v) for k, v in row.items()} for row in rows]
    )
