#!/bin/sh
# Writes the round-trip test's books and commits-to-be LibreOffice and Gnumeric copies
# of them beside this script. Run by hand (CI only reads what is committed):
#     sh convert_books.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/make_books.py" "$work/books"
for book in "$work"/books/*.xlsx; do
    name=$(basename "$book" .xlsx)
    soffice --headless --convert-to xlsx --outdir "$work/libreoffice" "$book" >/dev/null
    mv "$work/libreoffice/$name.xlsx" "$here/libreoffice_$name.xlsx"
    ssconvert --export-type=Gnumeric_Excel:xlsx2 "$book" "$here/gnumeric_$name.xlsx" 2>/dev/null
done
ls -l "$here"/*.xlsx
