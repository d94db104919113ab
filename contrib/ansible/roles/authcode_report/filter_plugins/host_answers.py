# What the controller makes of each host's answers. A host controls every byte it returns, so
# nothing it printed is saved or shown before it passed the same checks authcode-cli applies to
# a report, and its own comparison is believed only where it agrees with the controller's.
# Every text a host chose leaves here marked unsafe, so that Ansible never evaluates a
# "{{ ... }}" in it.

import datetime
import json
import os
import re

from ansible.errors import AnsibleFilterError
from ansible.utils.unsafe_proxy import wrap_var

# authcode-cli refuses a larger report before reading it; its own reports are under 2 KiB.
MAX_REPORT_BYTES = 64 * 1024
# What is kept of a text a host chose (an error line, a cause).
MAX_HOST_TEXT = 200
SUFFIX = '826194'
CODE = re.compile(r'(?:[0-9A-F]{6}-[0-9A-F]{6}|-)\Z')  # "-": the digest service failed
ACCEPTED_CODE = re.compile(r'[0-9A-F]{6}-[0-9A-F]{6}\Z')
GROUP_KEYS = ('feature_flags', 'signature', 'leaf3_edx', 'leaf3_ecx')
PROCESSOR_TEXT = re.compile(r'([0-9A-F]{8})-([0-9A-F]{8})-([0-9A-F]{8})-([0-9A-F]{8})\Z')
VENDOR = re.compile(r'[\x20-\x7e]{1,12}\Z')
HOST_NAME = re.compile(r'[A-Za-z0-9._:-]+\Z')
READ_AT = re.compile(r'[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z\Z')

# The kinds of value each key of a report may hold, as authcode-cli reads them; other keys are
# left alone, as the tool does.
KEY_KINDS = {
    'code': (str,),
    'processor_text': (str,),
    'groups': (dict, type(None)),
    'signature': (dict, type(None)),
    'leaf3': (dict, type(None)),
    'hypervisor': (bool, type(None)),
    'feature_flag_names': (list, type(None)),
    'hypervisor_vendor': (str, type(None)),
    'suffix': (str,),
    'digest_service': (str,),
    'digest': (str,),
}

# The notes of a host whose answer failed a check: fixed texts, none of the host's bytes.
TOO_LARGE = 'printed more than 64 KiB: refused unread'
NO_REPORT = 'printed no report of authcode-cli --json'
NO_COMPARISON = 'its comparison with the saved report printed no result'
DISAGREES = ('its comparison disagrees with the controller\'s: the saved code is kept and '
             'nothing of this answer is saved')
BAD_SAVED = 'the saved report on the controller is not a report of authcode-cli --json'
BAD_NAME = ('the inventory name is not letters, digits and . _ : - (or is . or ..): no file '
            'or command is made from it')


def valid_host_name(name):
    return isinstance(name, str) and bool(HOST_NAME.match(name)) and name not in ('.', '..')


def _refuse_constant(name):
    raise ValueError(name)


def json_object(text):
    """The JSON object that text holds, or None: larger than a report may be, not JSON, or
    not an object."""
    if not isinstance(text, str) or len(text) > MAX_REPORT_BYTES:
        return None
    if len(text.encode('utf-8', 'replace')) > MAX_REPORT_BYTES:
        return None
    try:
        value = json.loads(text, parse_constant=_refuse_constant)
    except ValueError:
        return None
    return value if isinstance(value, dict) else None


def too_large(text):
    return isinstance(text, str) and len(text.encode('utf-8', 'replace')) > MAX_REPORT_BYTES


def report_problem(report):
    """The fixed note of the first rule the report breaks, or '' for a report as
    authcode-cli --json prints it."""
    for key, kinds in KEY_KINDS.items():
        if key in ('code', 'processor_text') and key not in report:
            return 'its report has no "%s"' % key
        if key in report and not isinstance(report[key], kinds):
            return 'its report\'s "%s" is not of its kind' % key
    if not CODE.match(report['code']):
        return 'its report\'s code is not XXXXXX-XXXXXX'
    text = report['processor_text']
    groups = PROCESSOR_TEXT.match(text)
    if text and not groups:
        return 'its report\'s processor text is not four groups of eight hexadecimal digits'
    named = report.get('groups')
    if groups:
        if not isinstance(named, dict) or [named.get(k) for k in GROUP_KEYS] != list(groups.groups()):
            return 'its report\'s groups are not those its processor text joins'
    elif named is not None:
        return 'its report has groups but no processor text'
    vendor = report.get('hypervisor_vendor')
    if vendor is not None and not VENDOR.match(vendor):
        return 'its report\'s hypervisor vendor is not 1 to 12 printable characters'
    if report.get('suffix', SUFFIX) != SUFFIX:
        return 'its report\'s suffix is not ' + SUFFIX
    return ''


def saved_report(path):
    """The checked report saved at path on the controller, or None."""
    try:
        with open(path, 'rb') as f:
            content = f.read(MAX_REPORT_BYTES + 1)
    except OSError:
        return None
    report = json_object(content.decode('utf-8', 'replace'))
    return report if report is not None and not report_problem(report) else None


def saved_text(path):
    """What goes to authcode-cli --compare on the host: the saved report, if it is one."""
    report = saved_report(path)
    return wrap_var(json.dumps(report)) if report is not None else ''


def host_text(text):
    """A text a host chose, cut to what a note may hold."""
    text = text if isinstance(text, str) else ''
    return text if len(text) <= MAX_HOST_TEXT else text[:MAX_HOST_TEXT - 3] + '...'


def _first_line(result):
    lines = (result.get('stderr') or '')[:4096].splitlines()
    return host_text(lines[0]) if lines else ''


def fixed_settings(reports_dir, accept, fail_on_change, hosts):
    """The play's settings, checked once on the controller; a wrong one ends the play."""
    if not isinstance(reports_dir, str) or not reports_dir.startswith('/'):
        raise AnsibleFilterError('authcode_reports_dir must be an absolute path')
    flag = str(fail_on_change).strip().lower()
    if flag not in ('true', 'false', 'yes', 'no', '1', '0', 'on', 'off'):
        raise AnsibleFilterError('authcode_fail_on_change must be true or false')
    if not isinstance(hosts, str) or not hosts.strip():
        raise AnsibleFilterError('authcode_hosts must be an inventory pattern')
    return {
        'reports_dir': reports_dir.rstrip('/') or '/',
        'accept': accepted_codes(accept),
        'fail_on_change': flag in ('true', 'yes', '1', 'on'),
        'hosts': hosts,
    }


def accepted_codes(accept):
    """authcode_accept as {host: code}: HOST:CODE entries, in one text (separated by commas or
    spaces) or a list. Accepting names the code that was reviewed, so a host that shows
    another code by the time of the accepting run stays changed."""
    if accept in (None, '', False) or (isinstance(accept, str) and accept.strip().lower() in ('false', 'no')):
        return {}
    entries = re.split(r'[\s,]+', accept.strip()) if isinstance(accept, str) else accept
    if not isinstance(entries, (list, tuple)):
        entries = [entries]
    codes = {}
    for entry in entries:
        host, _, code = str(entry).rpartition(':')
        if not valid_host_name(host) or not ACCEPTED_CODE.match(code):
            raise AnsibleFilterError(
                'authcode_accept names each host with the code the review showed, such as '
                'authcode_accept=beta:5AAFBA-037C99 (the summary of the review run prints it); '
                'this is not such an entry: ' + repr(str(entry))[:80])
        codes[host] = code
    return codes


def _failed(note):
    return {'status': 'failed', 'report': {}, 'read_at': '', 'save': False, 'was': '',
            'cause': '', 'likely_cause': '', 'accepted': '', 'note': note}


def host_result(read, comparison, saved_path, accepted, cli):
    """This host's row: status (missing, failed, new, same or changed), the checked report,
    whether it is saved, and a note."""
    result = _sum_up(read, comparison or {}, saved_path, accepted or '', cli)
    return wrap_var(result)


def _sum_up(read, comparison, saved_path, accepted, cli):
    rc = read.get('rc')
    if too_large(read.get('stdout')):
        return _failed(TOO_LARGE)
    if rc == 127:
        result = _failed('%s not found on the host' % host_text(cli))
        result['status'] = 'missing'
        return result
    if not isinstance(rc, int):
        return _failed(host_text(read.get('msg') or 'the command could not be started'))
    if rc == 1:
        return _failed('exit 1: the digest service failed')
    if rc != 0:
        return _failed('exit %d: %s' % (rc, _first_line(read)))
    report = json_object(read.get('stdout'))
    if report is None:
        return _failed(NO_REPORT)
    problem = report_problem(report)
    if problem:
        return _failed(problem)
    now = datetime.datetime.now(datetime.timezone.utc).strftime('%Y-%m-%dT%H:%M:%SZ')
    row = {'status': 'new', 'report': report, 'read_at': now, 'save': True, 'was': '',
           'cause': '', 'likely_cause': '', 'accepted': accepted, 'note': ''}
    if not os.path.exists(saved_path):
        return row
    saved = saved_report(saved_path)
    if saved is None:
        return _failed(BAD_SAVED)
    compared = comparison.get('rc')
    if too_large(comparison.get('stdout')):
        return _failed(NO_COMPARISON)
    if compared not in (0, 4):
        return _failed('the comparison with the saved report: exit %s: %s' % (compared, _first_line(comparison)))
    answer = json_object(comparison.get('stdout'))
    if answer is None:
        return _failed(NO_COMPARISON)
    same = saved['code'] == report['code']
    then, now_ = answer.get('then'), answer.get('now')
    if ((compared == 0) != same or answer.get('same_code') is not same
            or not isinstance(then, dict) or then.get('code') != saved['code']
            or not isinstance(now_, dict) or now_.get('code') != report['code']):
        return _failed(DISAGREES)
    row['save'] = False
    if same:
        row['status'] = 'same'
        read_at = saved.get('read_at')
        row['read_at'] = read_at if isinstance(read_at, str) and READ_AT.match(read_at) else ''
        return row
    row['status'] = 'changed'
    row['was'] = saved['code']
    row['cause'] = host_text(answer.get('cause'))
    row['likely_cause'] = host_text(answer.get('likely_cause'))
    row['save'] = accepted == report['code']
    if not row['save']:
        row['note'] = 'was %s (%s)' % (saved['code'], row['cause'])
        if accepted:
            row['note'] += '; the accepted code was %s' % accepted
    return row


def table_rows(names, active_hosts, play_hosts, hostvars, reports_dir):
    """One row per host of the play's pattern, sorted by name. A host outside --limit keeps the
    row of its saved report, so that a limited run does not shrink the table. A host's own sum
    is believed only while the host is still in the play: one that dropped out before summing
    up may have left a fact of that name."""
    rows = []
    for name in sorted(str(n) for n in names):
        this = None
        if valid_host_name(name) and name in active_hosts:
            facts = hostvars[name]
            this = facts['authcode_host'] if 'authcode_host' in facts else None
        report, note, was, likely_cause = {}, '', '', ''
        if not valid_host_name(name):
            status, note = 'failed', BAD_NAME
        elif this is not None:
            report = this['report']
            status = 'saved' if this['status'] in ('new', 'same') or this['save'] else this['status']
            note, was, likely_cause = this['note'], this['was'], this['likely_cause']
        elif name in play_hosts:
            status = 'unreachable'
            note = 'no answer: unreachable, or a task failed before the code was read'
        else:
            report = saved_report(os.path.join(reports_dir, name + '.json')) or {}
            status, note = ('saved', '') if report else ('not read', 'not in this run')
        read_at = this['read_at'] if this is not None else report.get('read_at', '')
        rows.append({
            'host': name,
            'code': report.get('code', ''),
            'processor_text': report.get('processor_text', ''),
            'hypervisor_vendor': report.get('hypervisor_vendor') or '',
            'read_at': read_at if isinstance(read_at, str) else '',
            'status': status,
            'note': note,
            'was': was,
            'likely_cause': likely_cause,
        })
    holders = {}
    for row in rows:
        if CODE.match(row['code']) and row['code'] != '-':
            holders.setdefault(row['code'], []).append(row['host'])
    for row in rows:
        count = len(holders.get(row['code'], []))
        row['hosts_with_this_code'] = str(count) if count > 1 else ''
    return wrap_var(rows)


def saved_content(host):
    """The file saved for a host: its checked report with the time it was read."""
    report = dict(host['report'])
    report['read_at'] = host['read_at']
    return wrap_var(json.dumps(report, indent=2) + '\n')


class FilterModule(object):
    def filters(self):
        return {
            'authcode_fixed_settings': fixed_settings,
            'authcode_saved_text': saved_text,
            'authcode_host_result': host_result,
            'authcode_table_rows': table_rows,
            'authcode_saved_content': saved_content,
        }
