#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Writes tests/data/corpus-listings.txt: what Debian's lhasa says of every
# archive of the shared LZH corpus (../shared/lzh-corpus), for the corpus
# test on machines without lhasa. Run it again when the corpus changes; the
# corpus test fails while a listing and lhasa disagree.
#
# For each archive, in the order of its path:
#   == PATH                 the path inside the corpus
#   test CODE               the exit code of `lhasa t`
#   data SHA256             of what `lhasa pq` prints, when it ends with 0
#   | ROW                   each member row of `lhasa v`, as printed
set -euo pipefail
cd "$(dirname "$0")/../.."
corpus=../shared/lzh-corpus
out=tests/data/corpus-listings.txt
command -v lhasa >/dev/null || { echo "make-corpus-listings: lhasa is not installed" >&2; exit 1; }
[ -d "$corpus" ] || { echo "make-corpus-listings: no corpus at $corpus" >&2; exit 1; }
{
    while IFS= read -r path; do
        printf '== %s\n' "${path#"$corpus"/}"
        code=0
        lhasa t "$path" >/dev/null 2>&1 || code=$?
        printf 'test %d\n' "$code"
        if data=$(set -o pipefail; lhasa pq "$path" 2>/dev/null | sha256sum); then
            printf 'data %s\n' "${data%% *}"
        fi
        { lhasa v "$path" 2>/dev/null || true; } | { grep -aE -- '-[a-z0-9]{3}- [0-9a-f]{4} ' || true; } | sed 's/^/| /'
    done < <(find "$corpus" -type f ! -name '*.md' | LC_ALL=C sort)
} > "$out.new"
mv "$out.new" "$out"
echo "make-corpus-listings: $(grep -c '^== ' "$out") archives in $out"
