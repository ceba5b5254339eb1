"""soffice_basic: runs one Sub of a Basic module in a headless LibreOffice with a
throwaway profile under FOLDER, for the peer timing tools."""

import os
import subprocess
from xml.sax.saxutils import escape


# Basic helpers every macro can call: a new sheet document opened hidden, a CSV
# opened hidden (comma separated, UTF-8, first line a row like the others), a
# sort field, an EQUAL text field of a filter, and a filter with a header run
# over a range.
HELPERS = r'''
Function NewHiddenCalc() As Object
  Dim a(0) As New com.sun.star.beans.PropertyValue
  a(0).Name = "Hidden" : a(0).Value = True
  NewHiddenCalc = StarDesktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, a)
End Function

Function OpenCsv(path As String) As Object
  Dim a(2) As New com.sun.star.beans.PropertyValue
  a(0).Name = "FilterName" : a(0).Value = "Text - txt - csv (StarCalc)"
  a(1).Name = "FilterOptions" : a(1).Value = "44,34,76,1"
  a(2).Name = "Hidden" : a(2).Value = True
  OpenCsv = StarDesktop.loadComponentFromURL(ConvertToURL(path), "_blank", 0, a)
End Function

Function SortField(col As Integer, descending As Boolean) As Object
  Dim f As New com.sun.star.table.TableSortField
  f.Field = col
  f.IsAscending = Not descending
  SortField = f
End Function

Function ValueField(col As Integer, text As String, connection) As Object
  Dim f As New com.sun.star.sheet.TableFilterField3
  f.Connection = connection
  f.Field = col
  f.Operator = com.sun.star.sheet.FilterOperator2.EQUAL
  Dim vals(0) As Object
  v = CreateUnoStruct("com.sun.star.sheet.FilterFieldValue")
  v.FilterType = com.sun.star.sheet.FilterFieldType.STRING
  v.StringValue = text
  vals(0) = v
  f.Values = vals
  ValueField = f
End Function

Sub RunFilter(rng As Object, fields)
  desc = rng.createFilterDescriptor(True)
  desc.ContainsHeader = True
  desc.setFilterFields3(fields)
  rng.filter(desc)
End Sub
'''


def peer_sub(name, body):
    """A Sub NAME running BODY with #out open on the file PEER_OUT names; an error
    is written there as a line "error …" for the caller to report."""
    return (f"Sub {name}\n  out = FreeFile\n  Open Environ(\"PEER_OUT\") For Output As #out\n"
            f"  On Error GoTo Failed\n{body}  Close #out\n  Exit Sub\nFailed:\n"
            "  Print #out, \"error \" & Err & \": \" & Error$ & \" at line \" & Erl\n  Close #out\nEnd Sub\n")


def run_sub(folder, macro, sub, env):
    """Installs MACRO, after HELPERS, as Standard.Module1 and runs its SUB with ENV added."""
    install_macro(folder, macro)
    run_installed(folder, sub, env)


def install_macro(folder, macro):
    """Makes the profile under FOLDER with MACRO, after HELPERS, as Standard.Module1."""
    profile = "file://" + os.path.join(folder, "profile")
    subprocess.run(["soffice", "--headless", f"-env:UserInstallation={profile}", "--terminate_after_init"],
                   check=True, capture_output=True, timeout=300)
    module = os.path.join(folder, "profile", "user", "basic", "Standard", "Module1.xba")
    with open(module, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE script:module PUBLIC '
                '"-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "module.dtd">\n<script:module '
                'xmlns:script="http://openoffice.org/2000/script" script:name="Module1" '
                f'script:language="StarBasic">{escape(HELPERS + macro)}</script:module>\n')


def run_installed(folder, sub, env):
    """Runs SUB of the macro install_macro put under FOLDER, with ENV added."""
    profile = "file://" + os.path.join(folder, "profile")
    subprocess.run(["soffice", "--headless", f"-env:UserInstallation={profile}",
                    f"vnd.sun.star.script:Standard.Module1.{sub}?language=Basic&location=application"],
                   check=True, capture_output=True, timeout=1200, env=dict(os.environ, **env))
