# The table of all hosts, written once per run on the controller (authcode.csv and the same as
# authcode.md), and the summary the play ends with, shown and saved (authcode-summary.txt)
# (authcode_fleet.table). A host's row comes from its verdict, which only the controller wrote;
# this runs after every host was read, those that failed included.

import os
import sys

from ansible.plugins.action import ActionBase
from ansible.utils.unsafe_proxy import wrap_var

sys.path.insert(
    0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "python")
)
from authcode_fleet import files, language, table  # noqa: E402


class ActionModule(ActionBase):
    TRANSFERS_FILES = False
    _supports_check_mode = True
    _requires_connection = False

    def run(self, tmp=None, task_vars=None):
        task_vars = task_vars or {}
        super(ActionModule, self).run(tmp, task_vars)
        settings = self._task.args["settings"]
        language.use(settings.get("language", ""), settings["compare_cli"])
        names = self._task.args["hosts"]  # the play's pattern, as the inventory gives it
        play = [str(n) for n in task_vars.get("ansible_play_hosts_all", [])]
        hostvars = task_vars["hostvars"]
        # The hosts whose reading ran in this run: with serial, a later batch's hosts have not yet.
        attempted, verdicts = [], {}
        for name in play:
            read = hostvars[name].get("authcode_read")
            if read is not None:
                attempted.append(name)
            if isinstance(read, dict) and isinstance(read.get("host"), dict):
                verdicts[name] = read["host"]
        rows = table.table_rows(names, attempted, verdicts, settings["reports_dir"])
        summary = table.summary(
            rows, settings["reports_dir"], table.accepted_count(verdicts), settings["compare_cli"]
        )
        # The saved summary is the table's as it stands, without what this run accepted: a run
        # in which nothing changed rewrites nothing.
        saved = table.summary(rows, settings["reports_dir"], 0, settings["compare_cli"])
        # The summary is shown as a debug task's message is.
        result = {"changed": False, "diff": [], "msg": summary, "_ansible_verbose_always": True}
        for name, content in (
            (table.CSV, table.csv_table(rows)),
            (table.MARKDOWN, table.markdown_table(rows)),
            (table.SUMMARY, table.summary_text(saved)),
        ):
            path = os.path.join(settings["reports_dir"], name)
            changed, before = files.write(path, content, self._task.check_mode)
            result["changed"] = result["changed"] or changed
            if changed and self._task.diff:
                result["diff"].append(files.diff(path, before, content))
        return wrap_var(result)
