#!/usr/bin/env bash
# Makes the fixture corpus in files/ from a workbook written by python3-xlsxwriter and
# converted by other programs. Run by hand, never in CI; the tests read only the
# committed files. Needs Debian's python3-xlsxwriter, python3-olefile, gnumeric,
# libreoffice-calc-nogui, python3-uno, python3-cryptography and python3-msoffcrypto-tool
# (ORLITH_CORPUS_TOOLS=1 scripts/setup installs them), and the project built in
# ../../../../build (for xlsb_corpus_writer). After a run, update MANIFEST.md with the
# sizes, digests and stream lists printed at the end.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 make_sources.py "$work"

cp "$work/values.xlsx" files/values.xlsx
ssconvert --export-type=Gnumeric_Excel:excel_biff8 "$work/values.xlsx" files/gnumeric_values.xls
ssconvert --export-type=Gnumeric_stf:stf_csv "$work/values.xlsx" files/gnumeric_values.csv

cp "$work/formulas.xlsx" files/formulas.xlsx
ssconvert --export-type=Gnumeric_Excel:excel_biff8 "$work/formulas.xlsx" files/gnumeric_formulas.xls
soffice -env:UserInstallation="file://$work/profile" --headless --convert-to xls --outdir "$work/lo" \
  "$work/formulas.xlsx" >/dev/null
cp "$work/lo/formulas.xls" files/libreoffice_formulas.xls

for kind in xls ods csv; do
  soffice -env:UserInstallation="file://$work/profile" --headless --convert-to $kind --outdir "$work/lo" \
    "$work/values.xlsx" >/dev/null
  cp "$work/lo/values.$kind" files/libreoffice_values.$kind
done

cp "$work/cells.xlsx" files/cells.xlsx
soffice -env:UserInstallation="file://$work/profile" --headless --convert-to ods --outdir "$work/lo" \
  "$work/cells.xlsx" >/dev/null
cp "$work/lo/cells.ods" files/libreoffice_cells.ods
soffice -env:UserInstallation="file://$work/profile" --headless --convert-to csv --outdir "$work/lo" \
  files/libreoffice_cells.ods >/dev/null
cp "$work/lo/libreoffice_cells.csv" files/libreoffice_cells.csv
ssconvert --export-type=Gnumeric_OpenCalc:odf "$work/cells.xlsx" files/gnumeric_cells.ods
ssconvert --export-type=Gnumeric_stf:stf_csv files/gnumeric_cells.ods files/gnumeric_cells.csv

# Password-protected copies of values.xlsx, each confirmed by msoffcrypto-tool.
/usr/bin/python3 make_encrypted.py files/values.xlsx files

# Excel 97-2003 imports: each BIFF8 file with the CSV exports of both programs (LibreOffice
# as shown, Gnumeric as stored), a BIFF5 file, a dual-stream file and an encrypted file.
soffice -env:UserInstallation="file://$work/profile" --headless --convert-to xls --outdir "$work/lo" \
  "$work/import.xlsx" "$work/dates1904.xlsx" >/dev/null
for stem in import dates1904; do
  cp "$work/$stem.xlsx" files/$stem.xlsx
  cp "$work/lo/$stem.xls" files/libreoffice_$stem.xls
  ssconvert --export-type=Gnumeric_Excel:excel_biff8 "$work/$stem.xlsx" files/gnumeric_$stem.xls
done
ssconvert --export-type=Gnumeric_Excel:excel_dsf "$work/import.xlsx" files/gnumeric_dual.xls
ssconvert --export-type=Gnumeric_Excel:excel_biff7 "$work/import.xlsx" files/gnumeric_biff5.xls
/usr/bin/python3 save_xls.py --password secret "$work/import.xlsx" files/libreoffice_encrypted.xls "$work/bridge"
# Formula results of every error code LibreOffice writes, computed by LibreOffice itself.
cp "$work/errors.xlsx" files/errors.xlsx
/usr/bin/python3 save_xls.py --recalculate "$work/errors.xlsx" files/libreoffice_errors.xls "$work/bridge"
for stem in libreoffice_import gnumeric_import gnumeric_dual libreoffice_dates1904 gnumeric_dates1904; do
  soffice -env:UserInstallation="file://$work/profile" --headless \
    --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true' --outdir "$work/csv" \
    files/$stem.xls >/dev/null
  cp "$work/csv/$stem.csv" files/$stem.libreoffice.csv
  ssconvert --export-type=Gnumeric_stf:stf_csv files/$stem.xls files/$stem.gnumeric.csv
done

# Binary workbooks: nothing in Debian writes them, so the test builder does, and LibreOffice
# (which reads them) shows that they are real files. CSV options: comma, quote, UTF-8, every
# sheet to its own file.
../../../../build/libs/xlsx/xlsb_corpus_writer files
for name in builder_values builder_sheets builder_blocks; do
  soffice -env:UserInstallation="file://$work/profile" --headless \
    --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1' --outdir "$work/lo" \
    files/$name.xlsb >/dev/null
  for sheet in "$work/lo/$name"-*.csv; do cp "$sheet" "files/libreoffice_$(basename "$sheet")"; done
done

for f in files/*; do
  printf '%s %s %s\n' "$(basename "$f")" "$(stat -c %s "$f")" "$(sha256sum "$f" | cut -d' ' -f1)"
done
/usr/bin/python3 list_streams.py files/*.xls
echo "ssconvert: $(ssconvert --version | head -1)"
echo "soffice: $(soffice --version)"
echo "msoffcrypto-tool: $(/usr/bin/python3 -c 'import msoffcrypto; print(msoffcrypto.__version__)')"
echo "xlsxwriter: $(/usr/bin/python3 -c 'import xlsxwriter; print(xlsxwriter.__version__)')"
