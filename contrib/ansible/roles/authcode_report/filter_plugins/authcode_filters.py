# The role's filters: each hands Ansible's values to one rule of authcode_fleet (the settings,
# the table rows, the saved file, the text of the tables and the summary) and marks what comes
# back as data, so that Ansible never evaluates a "{{ ... }}" a host chose.

import os
import sys

from ansible.errors import AnsibleFilterError
from ansible.utils.unsafe_proxy import wrap_var

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'python'))
from authcode_fleet import host_text, report_checks, settings, table  # noqa: E402


def fixed_settings(reports_dir, accept, fail_on_change, hosts, timeout, compare_cli):
    """The play's settings, checked once on the controller; a wrong one ends the play."""
    try:
        return settings.fixed_settings(reports_dir, accept, fail_on_change, hosts, timeout, compare_cli)
    except settings.SettingError as e:
        raise AnsibleFilterError(str(e))


def table_rows(names, active_hosts, play_hosts, hostvars, reports_dir):
    """The rows of the table. A host's verdict is its registered result, which only the
    controller wrote and only while the host is in the play."""
    verdicts = {}
    for name in active_hosts:
        read = hostvars[name].get('authcode_read')
        if isinstance(read, dict) and isinstance(read.get('host'), dict):
            verdicts[str(name)] = read['host']
    return wrap_var(table.table_rows(names, [str(n) for n in active_hosts],
                                     [str(n) for n in play_hosts], verdicts, reports_dir))


def saved_content(host):
    return wrap_var(report_checks.saved_content(host['report'], host['read_at']))


def summary(rows, reports_dir, accepted, compare_cli):
    return wrap_var(table.summary(rows, reports_dir, accepted, compare_cli))


def _wrapped(rule):
    return lambda value: wrap_var(rule(value))


class FilterModule(object):
    def filters(self):
        return {
            'authcode_fixed_settings': fixed_settings,
            'authcode_table_rows': table_rows,
            'authcode_saved_content': saved_content,
            'authcode_summary': summary,
            'authcode_plain': _wrapped(host_text.plain),
            'authcode_markdown_cell': _wrapped(host_text.markdown_cell),
            'authcode_csv_field': _wrapped(host_text.csv_field),
        }
