# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""The benchmark's measurements, one module for each kind; bench/benchmark.py runs them."""
