# The role's filter: the play's settings, checked once on the controller.

import os
import sys

from ansible.errors import AnsibleFilterError

sys.path.insert(
    0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "python")
)
from authcode_fleet import settings  # noqa: E402


def fixed_settings(reports_dir, accept, fail_on_change, hosts, timeout, compare_cli, language=""):
    """The play's settings, checked once on the controller; a wrong one ends the play."""
    try:
        return settings.fixed_settings(
            reports_dir, accept, fail_on_change, hosts, timeout, compare_cli, language
        )
    except settings.SettingError as e:
        raise AnsibleFilterError(str(e))


class FilterModule(object):
    def filters(self):
        return {
            "authcode_fixed_settings": fixed_settings,
        }
