# Merges the tables that several controllers wrote, each into its own reports folder, into one
# authcode.csv and authcode.md in OUT_DIR (made when missing), with "hosts with this code"
# counted over all hosts:
#   python3 merge_tables.py OUT_DIR REPORTS_DIR...
# Each controller's summary stays in its own folder.

import os
import shutil
import sys

sys.path.insert(
    0,
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "roles", "authcode_report", "python"),
)
from authcode_fleet import files, language, merge, table  # noqa: E402


def main(arguments):
    if len(arguments) < 2:
        sys.exit("usage: python3 merge_tables.py OUT_DIR REPORTS_DIR...")
    out, folders = arguments[0], arguments[1:]
    # The merged table is in the language of whoever merges, from the catalogues of the
    # authcode-cli in PATH, as the role's own table is.
    cli = shutil.which("authcode-cli") or ""
    language.use(language.language_of_environment(), cli)
    tables = []
    for folder in folders:
        path = os.path.join(folder, table.CSV)
        try:
            with open(path, encoding="utf-8", errors="replace", newline="") as f:
                tables.append((f.read(), path))
        except OSError as e:
            sys.exit("merge_tables: %s: %s" % (path, e.strerror))
    try:
        rows = merge.merged_rows(tables, language.every_translation(cli))
    except merge.MergeError as e:
        sys.exit("merge_tables: %s" % e)
    for name, content in (
        (table.CSV, table.csv_table(rows)),
        (table.MARKDOWN, merge.markdown_table(rows)),
    ):
        files.write(os.path.join(out, name), content, False)
    print(
        language._("%d hosts from %d tables in %s")
        % (len(rows), len(tables), os.path.join(out, table.CSV))
    )


if __name__ == "__main__":
    main(sys.argv[1:])
