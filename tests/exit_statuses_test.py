#!/usr/bin/env python3
"""The tool's exit statuses as its documentation lists them, against the one definition
(cli/ExitStatus.h, as the build wrote it into tool-contract.json): both manual pages' lists, the
README's (or a page under docs/ where it moved), and the compare service's script, which passes
the statuses on.
Usage: exit_statuses_test.py TOOL-CONTRACT.JSON SOURCE"""

import json
import pathlib
import re
import sys

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def man_page_statuses(path, heading):
    """The statuses of the section headed heading: each one a `.B N` paragraph."""
    text = path.read_text(encoding='utf-8')
    section = re.search(r'^\.SH %s\n(.*?)(?=^\.SH )' % re.escape(heading), text, re.S | re.M)
    if not section:
        return None
    return {int(n) for n in re.findall(r'^\.B (\d+)$', section.group(1), re.M)}


def prose_statuses(source):
    """The statuses of the paragraph that begins "Exit status:" in README.md or docs/*.md."""
    for path in [source / 'README.md', *sorted((source / 'docs').glob('**/*.md'))]:
        if not path.is_file():
            continue
        for paragraph in path.read_text(encoding='utf-8').split('\n\n'):
            if paragraph.startswith('Exit status:'):
                return path, {int(n) for n in re.findall(r'(?:^Exit status:|;)\s+(\d+)\s', paragraph)}
    return None, None


def main():
    contract, source = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    statuses = json.loads(contract.read_text())['exit_statuses']
    values = set(statuses.values())
    for page, heading in (('authcode-cli.1', 'EXIT STATUS'), ('authcode-cli.zh_CN.1', '退出状态'),
                          ('authcode-cli.zh_TW.1', '結束狀態')):
        listed = man_page_statuses(source / 'packaging' / 'linux' / page, heading)
        check(listed == values, f'{page} lists the exit statuses {sorted(listed or [])} under {heading}, '
                                f'the tool has {sorted(values)}')
    where, listed = prose_statuses(source)
    check(listed == values, f'{where or "README.md or docs/*.md"}: its "Exit status:" paragraph lists '
                            f'{sorted(listed or [])}, the tool has {sorted(values)}')
    # The compare service passes the status on and warns on a changed code alone.
    script = (source / 'packaging' / 'linux' / 'compare-registered').read_text()
    cases = {int(n) for n in re.findall(r'^  (\d+)\)', script, re.M)}
    check(cases == {statuses['success'], statuses['code_changed']},
          f'compare-registered tells apart the statuses {sorted(cases)}, not success and code_changed '
          f'({statuses["success"]}, {statuses["code_changed"]})')
    for failure in failures:
        print('FAIL: ' + failure, file=sys.stderr)
    print('exit statuses: %s' % ('%d wrong' % len(failures) if failures else 'all lists agree'))
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
