"""soffice_basic: runs one Sub of a Basic module in a headless LibreOffice with a
throwaway profile under FOLDER, for the peer timing tools."""

import os
import subprocess
from xml.sax.saxutils import escape


def run_sub(folder, macro, sub, env):
    """Installs MACRO as Standard.Module1 and runs its SUB with ENV added."""
    profile = "file://" + os.path.join(folder, "profile")
    subprocess.run(["soffice", "--headless", f"-env:UserInstallation={profile}", "--terminate_after_init"],
                   check=True, capture_output=True, timeout=300)
    module = os.path.join(folder, "profile", "user", "basic", "Standard", "Module1.xba")
    with open(module, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE script:module PUBLIC '
                '"-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "module.dtd">\n<script:module '
                'xmlns:script="http://openoffice.org/2000/script" script:name="Module1" '
                f'script:language="StarBasic">{escape(macro)}</script:module>\n')
    subprocess.run(["soffice", "--headless", f"-env:UserInstallation={profile}",
                    f"vnd.sun.star.script:Standard.Module1.{sub}?language=Basic&location=application"],
                   check=True, capture_output=True, timeout=1200, env=dict(os.environ, **env))
