#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The archiver library's fuzz target (see fuzz.sh, which runs every target).
# Usage: scripts/fuzz-unlha32.sh [seconds]   (default 600)
exec "$(dirname "$0")/fuzz.sh" unlha32 "$@"
