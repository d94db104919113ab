"""One table from the tables of several controllers (each run with its own inventory, or its own
--limit, into its own reports folder): every host's row, sorted, with "hosts with this code"
counted over all of them. A host in more than one table keeps the row that was read (not
"not read"), and of those the one read last."""

import csv
import re

from . import status, table

# What csv_field put before a formula; Markdown shows the text without it.
FORMULA_GUARD = re.compile(r"(^|[;,\t])'(?=[=+@]|-.)")


class MergeError(ValueError):
    pass


def rows_of(csv_text, where):
    """The rows of one authcode.csv."""
    lines = list(csv.reader(csv_text.splitlines()))
    if not lines or lines[0] != table.COLUMNS or any(len(line) != len(table.COLUMNS) for line in lines[1:]):
        raise MergeError('%s is not a table of the fleet role' % where)
    return [dict(zip(table.COLUMNS, line)) for line in lines[1:]]


def _rank(row):
    return (row['status'] != status.NOT_READ, row['read_at'])


def merged_rows(tables):
    """tables: (csv_text, where) of each controller. The rows of all hosts, sorted by host."""
    chosen = {}
    for csv_text, where in tables:
        for row in rows_of(csv_text, where):
            if row['host'] not in chosen or _rank(row) > _rank(chosen[row['host']]):
                chosen[row['host']] = row
    return table.count_holders([chosen[name] for name in sorted(chosen)])


def markdown_table(rows):
    """The Markdown table of merged rows: their text as the controllers' own Markdown shows it."""
    return table.markdown_table([{k: FORMULA_GUARD.sub(r'\1', v) for k, v in row.items()} for row in rows])
