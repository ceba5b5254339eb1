"""Saves the workbook given as an .xls through LibreOffice's scripting bridge, for
what the converter's command line cannot do: --password sets one (the .xls is then
encrypted), --recalculate saves the results LibreOffice computes itself, as File >
Save As (Excel 97-2003) does, not the ones the source carried. Arguments: the source
workbook, the .xls to write, and the folder of a LibreOffice profile to use."""
import argparse
import os
import subprocess
import time

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


parser = argparse.ArgumentParser()
parser.add_argument("source")
parser.add_argument("target")
parser.add_argument("profile")
parser.add_argument("--password")
parser.add_argument("--recalculate", action="store_true")
args = parser.parse_args()
source, target, profile = (os.path.abspath(a) for a in (args.source, args.target, args.profile))

pipe = f"orlith_corpus_{os.getpid()}"
office = subprocess.Popen(["soffice", f"-env:UserInstallation=file://{profile}", "--headless", "--invisible",
                           f"--accept=pipe,name={pipe};urp;"])
try:
    resolver = uno.getComponentContext().ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", uno.getComponentContext())
    for _ in range(100):
        try:
            context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
            break
        except Exception:
            time.sleep(0.2)
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
    doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), "_blank", 0, (prop("Hidden", True),))
    if args.recalculate:
        doc.calculateAll()
    store = [prop("FilterName", "MS Excel 97")]
    if args.password is not None:
        store.append(prop("Password", args.password))
    doc.storeToURL(uno.systemPathToFileUrl(target), tuple(store))
    doc.close(True)
finally:
    office.terminate()
    office.wait()
