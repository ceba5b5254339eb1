"""Saves the workbook given as an .xls through LibreOffice's scripting bridge after
recalculating it, as File > Save As (Excel 97-2003) does with the results LibreOffice
computed itself, not the ones the source carried. Arguments: the source workbook, the
.xls to write, and the folder of a LibreOffice profile to use."""
import os
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


source, target, profile = (os.path.abspath(a) for a in sys.argv[1:4])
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
    doc.calculateAll()
    doc.storeToURL(uno.systemPathToFileUrl(target), (prop("FilterName", "MS Excel 97"),))
    doc.close(True)
finally:
    office.terminate()
    office.wait()
