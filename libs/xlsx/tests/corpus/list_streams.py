"""Prints every stream of each compound file with its size, as python3-olefile reads them."""
import sys

import olefile

for path in sys.argv[1:]:
    ole = olefile.OleFileIO(path)
    print(path, f"(olefile {olefile.__version__}, sector size {ole.sector_size})")
    for entry in ole.listdir(streams=True, storages=False):
        name = "/".join(entry)
        print(f"  {name.encode('unicode_escape').decode()}: {ole.get_size(name)}")
    ole.close()
