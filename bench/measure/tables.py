# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Markdown table rows, as every section prints them."""


def row(label, cells):
    print("| %s | %s |" % (label, " | ".join(cells)))


def rule(columns):
    """The line under the heading row: the label column, then `columns` figures."""
    print("|---|" + "---:|" * columns)


def fmt(value):
    """A count; None for a step that was inlined into its caller."""
    return "(inlined)" if value is None else "{:,.0f}".format(value)
