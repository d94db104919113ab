# Host data as text in the tables and the summary, so that no host can forge a row or a line:
# a control character becomes \xNN (a newline in a note cannot add a summary line, an escape
# sequence cannot hide rows on a terminal); Markdown loses every character that opens markup;
# CSV quotes every field and keeps a formula from starting in any cell a spreadsheet may cut.

import re

from ansible.utils.unsafe_proxy import wrap_var

# C0, DEL and C1, and the Unicode marks that reorder or break lines on display.
CONTROL = re.compile('[\x00-\x1f\x7f-\x9f\u200e\u200f\u2028-\u202e\u2066-\u2069]')
MARKDOWN = re.compile(r'([\\`<>&\[\]|*_])')
# A spreadsheet reads a cell that starts so as a formula; in a locale whose separator is ";"
# a cell may also start after a ";" (or "," or a tab) inside a quoted field.
FORMULA = re.compile(r"(^|[;,\t])(?=[=+@]|-.)")


def _escape(match):
    c = ord(match.group(0))
    return '\\x%02X' % c if c < 0x100 else '\\u%04X' % c


def plain(value):
    """One line of text: every control character shown as \\xNN."""
    return wrap_var(CONTROL.sub(_escape, '' if value is None else str(value)))


def markdown_cell(value):
    text = re.sub(r'\r\n|[\r\n]', ' ', '' if value is None else str(value))
    return wrap_var(MARKDOWN.sub(r'\\\1', plain(text)))


def csv_field(value):
    text = FORMULA.sub(r"\1'", plain(value))
    return wrap_var('"' + text.replace('"', '""') + '"')


def summary(rows, reports_dir, accepted):
    """The lines the play ends with: changed hosts with what accepting them takes, accepted
    hosts, codes held by more than one host, hosts that could not be read."""
    lines = ['Codes of %d hosts in %s/authcode.csv (and authcode.md).' % (len(rows), reports_dir)]
    changed = [r for r in rows if r['status'] == 'changed']
    if changed:
        s = 's' if len(changed) > 1 else ''
        accept = ','.join('%s:%s' % (r['host'], r['code']) for r in changed)
        lines.append('The code changed on %d host%s: register the new code%s, then run again with '
                     '-e authcode_accept=%s' % (len(changed), s, s, accept))
        lines += ['%s: %s -> %s: %s' % (r['host'], r['was'], r['code'], r['likely_cause']) for r in changed]
    else:
        lines.append('No code changed.')
    accepted = int(accepted)
    if accepted:
        s = 's' if accepted > 1 else ''
        lines.append('Accepted: the saved reports of %d host%s now hold the new code.' % (accepted, s))
    holders = {}
    for row in rows:
        if row['hosts_with_this_code']:
            holders.setdefault(row['code'], []).append(row['host'])
    for code, hosts in sorted(holders.items()):
        lines.append('%s is the code of %d hosts, which the quotation service cannot tell apart: %s'
                     % (code, len(hosts), ', '.join(hosts)))
    unread = [r for r in rows if r['status'] in ('missing', 'failed', 'unreachable')]
    if unread:
        lines.append('Not read on %d host%s:' % (len(unread), 's' if len(unread) > 1 else ''))
        lines += ['%s: %s' % (r['host'], r['note'] or r['status']) for r in unread]
    return [plain(line) for line in lines]


class FilterModule(object):
    def filters(self):
        return {
            'authcode_plain': plain,
            'authcode_markdown_cell': markdown_cell,
            'authcode_csv_field': csv_field,
            'authcode_summary': summary,
        }
