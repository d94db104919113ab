# The role's filters: the play's settings, checked once, and a text made plain for a message.
# What comes back is marked as data, so that Ansible never evaluates a "{{ ... }}" in it.

import os
import sys

from ansible.errors import AnsibleFilterError
from ansible.utils.unsafe_proxy import wrap_var

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'python'))
from authcode_fleet import host_text, settings  # noqa: E402


def fixed_settings(reports_dir, accept, fail_on_change, hosts, timeout, compare_cli):
    """The play's settings, checked once on the controller; a wrong one ends the play."""
    try:
        return settings.fixed_settings(reports_dir, accept, fail_on_change, hosts, timeout, compare_cli)
    except settings.SettingError as e:
        raise AnsibleFilterError(str(e))


def _wrapped(rule):
    return lambda value: wrap_var(rule(value))


class FilterModule(object):
    def filters(self):
        return {
            'authcode_fixed_settings': fixed_settings,
            'authcode_plain': _wrapped(host_text.plain),
        }
