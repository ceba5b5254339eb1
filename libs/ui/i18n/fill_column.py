#!/usr/bin/env python3
"""Writes one language's texts into its catalogue column.

usage: fill_column.py LANG TEXTS.tsv

TEXTS.tsv has one "key<TAB>text" line per key, escaped as in the catalogue.
The column is written only when the file has a text for every key the
language's table holds and no other, so a half-done language never lands.
A text already in the column must be given unchanged.
"""
import pathlib
import sys

HOLDS = {"es": {1, 4, 5}, "pt": {1, 2, 3, 4}, "de": {1}, "fr": {1}, "cs": {1, 2}, "ru": {1}, "sr": {1}, "ja": {1},
         "zh": {1}, "ko": {1}}

def main() -> int:
    lang, texts_path = sys.argv[1], sys.argv[2]
    catalogue = pathlib.Path(__file__).with_name("catalogue.tsv")
    lines = catalogue.read_text(encoding="utf-8").split("\n")
    header = lines[0].split("\t")
    col = header.index(lang)
    texts = {}
    for n, line in enumerate(pathlib.Path(texts_path).read_text(encoding="utf-8").splitlines(), 1):
        key, sep, text = line.partition("\t")
        if not sep or not text or key in texts:
            sys.exit(f"{texts_path}:{n}: want one key, a tab and a text, each key once")
        texts[key] = text
    faults = []
    for i, line in enumerate(lines[1:], 1):
        if not line:
            continue
        cells = line.split("\t")
        key, group = cells[0], int(cells[1])
        if group not in HOLDS[lang]:
            continue
        text = texts.pop(key, None)
        if text is None:
            faults.append(f"no text for {key!r}")
        elif cells[col] and cells[col] != text:
            faults.append(f"{key!r}: {text!r} differs from {cells[col]!r}")
        else:
            cells[col] = text
            lines[i] = "\t".join(cells)
    faults += [f"not a {lang} key: {key!r}" for key in texts]
    if faults:
        sys.exit("\n".join(faults))
    catalogue.write_text("\n".join(lines), encoding="utf-8")
    return 0

if __name__ == "__main__":
    sys.exit(main())
