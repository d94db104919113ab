"""The controller's rules for the fleet role, one module per job, in plain Python so that they
are tested without Ansible: names (which host names may name a file), host_text (what a host's
text becomes in a table or on a terminal), settings (the play's settings, checked once),
report_checks (what a report of `authcode-cli --json` is), verdict (what one host's answer
means) and table (the rows and the summary). The role's plugins only hand Ansible's values to
these and mark what comes back as data that is never evaluated."""
