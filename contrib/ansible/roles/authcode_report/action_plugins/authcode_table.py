# The table of all hosts, written once per run on the controller (authcode.csv and the same as
# authcode.md), and the summary the play ends with (authcode_fleet.table). A host's row comes
# from its verdict, which only the controller wrote, while the host is still in the play.

import os
import sys

from ansible.plugins.action import ActionBase
from ansible.utils.unsafe_proxy import wrap_var

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'python'))
from authcode_fleet import files, table  # noqa: E402


class ActionModule(ActionBase):
    TRANSFERS_FILES = False
    _supports_check_mode = True
    _requires_connection = False

    def run(self, tmp=None, task_vars=None):
        task_vars = task_vars or {}
        super(ActionModule, self).run(tmp, task_vars)
        settings = self._task.args['settings']
        names = self._task.args['hosts']  # the play's pattern, as the inventory gives it
        active = [str(n) for n in task_vars.get('ansible_play_hosts', [])]
        play = [str(n) for n in task_vars.get('ansible_play_hosts_all', [])]
        hostvars = task_vars['hostvars']
        verdicts = {}
        for name in active:
            read = hostvars[name].get('authcode_read')
            if isinstance(read, dict) and isinstance(read.get('host'), dict):
                verdicts[name] = read['host']
        rows = table.table_rows(names, active, play, verdicts, settings['reports_dir'])
        accepted = sum(1 for v in verdicts.values() if v['status'] == 'changed' and v['save'])
        result = {'changed': False, 'diff': [],
                  'summary': table.summary(rows, settings['reports_dir'], accepted, settings['compare_cli'])}
        for name, content in (('authcode.csv', table.csv_table(rows)), ('authcode.md', table.markdown_table(rows))):
            path = os.path.join(settings['reports_dir'], name)
            changed, before = files.write(path, content, self._task.check_mode)
            result['changed'] = result['changed'] or changed
            if changed and self._task.diff:
                result['diff'].append(files.diff(path, before, content))
        return wrap_var(result)
