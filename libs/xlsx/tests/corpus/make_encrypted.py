#!/usr/bin/python3
"""Writes password-protected copies of a plain package, then decrypts each with
python3-msoffcrypto-tool to confirm it.

Debian 12's msoffcrypto-tool only decrypts, so the encryption is written here with
python3-cryptography from the published format: agile encryption 4.4 with a password
key encryptor, and standard encryption 3.2 and 4.2 with AES. Each file is a compound
file holding the streams EncryptionInfo and EncryptedPackage.

usage: make_encrypted.py PLAIN OUT_DIR
"""

import base64
import hashlib
import hmac
import io
import os
import struct
import sys

import msoffcrypto
from msoffcrypto.method.ecma376_agile import ECMA376Agile
from msoffcrypto.method.ecma376_standard import ECMA376Standard
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

# (file, password, scheme, hash, key bits, spin count or EncryptionInfo major version)
FILES = [
    ("agile_secret.xlsx", "secret", "agile", "SHA512", 256, 100_000),
    ("agile_empty_password.xlsx", "", "agile", "SHA512", 256, 100_000),
    ("agile_astral_password.xlsx", "cl\u00e9\U0001F511", "agile", "SHA512", 256, 100_000),
    ("agile_sha1_aes256.xlsx", "secret", "agile", "SHA1", 256, 100_000),
    ("standard_42.xlsx", "secret", "standard", "SHA1", 128, 4),
    ("standard_32_aes256.xlsx", "secret", "standard", "SHA1", 256, 3),
    # The password the format uses for a file that is only protected against changes.
    ("velvet_sweatshop.xlsx", "VelvetSweatshop", "standard", "SHA1", 128, 4),
]

PASSWORD_URI = "http://schemas.microsoft.com/office/2006/keyEncryptor/password"
VERIFIER_INPUT_BLOCK = bytes.fromhex("fea7d2763b4b9e79")
VERIFIER_HASH_BLOCK = bytes.fromhex("d7aa0f6d3061344e")
KEY_VALUE_BLOCK = bytes.fromhex("146e0be7abacd0d6")
HMAC_KEY_BLOCK = bytes.fromhex("5fb2ad010cb9e1f6")
HMAC_VALUE_BLOCK = bytes.fromhex("a0677f02b22c8433")


def le32(n):
    return struct.pack("<I", n)


def digest(name, *parts):
    return hashlib.new(name.lower(), b"".join(parts)).digest()


def fit(data, size):
    return data[:size] + b"\x36" * (size - len(data))


def pad16(data):
    return data + b"\0" * (-len(data) % 16)


def aes(key, mode, data):
    encryptor = Cipher(algorithms.AES(key), mode).encryptor()
    return encryptor.update(pad16(data)) + encryptor.finalize()


def spun(name, password, salt, count):
    h = digest(name, salt, password.encode("utf-16-le"))
    for i in range(count):
        h = digest(name, le32(i), h)
    return h


def agile(plain, password, hash_name, bits, spins):
    key_bytes = bits // 8
    package_key = os.urandom(key_bytes)
    data_salt = os.urandom(16)
    segments = b"".join(
        aes(package_key, modes.CBC(fit(digest(hash_name, data_salt, le32(i)), 16)), plain[at:at + 4096])
        for i, at in enumerate(range(0, len(plain), 4096)))
    package = struct.pack("<Q", len(plain)) + segments

    hash_size = len(digest(hash_name))
    hmac_key = os.urandom(hash_size)
    hmac_value = hmac.new(hmac_key, package, hash_name.lower()).digest()
    encrypted_hmac_key = aes(package_key, modes.CBC(fit(digest(hash_name, data_salt, HMAC_KEY_BLOCK), 16)), hmac_key)
    encrypted_hmac_value = aes(package_key, modes.CBC(fit(digest(hash_name, data_salt, HMAC_VALUE_BLOCK), 16)),
                               hmac_value)

    key_salt = os.urandom(16)
    h = spun(hash_name, password, key_salt, spins)

    def encrypt_value(block, value):
        return aes(fit(digest(hash_name, h, block), key_bytes), modes.CBC(key_salt), value)

    verifier = os.urandom(16)
    b64 = lambda data: base64.b64encode(data).decode()
    params = (f'saltSize="16" blockSize="16" keyBits="{bits}" hashSize="{hash_size}" cipherAlgorithm="AES" '
              f'cipherChaining="ChainingModeCBC" hashAlgorithm="{hash_name}"')
    descriptor = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
        '<encryption xmlns="http://schemas.microsoft.com/office/2006/encryption" '
        'xmlns:p="http://schemas.microsoft.com/office/2006/keyEncryptor/password">'
        f'<keyData {params} saltValue="{b64(data_salt)}"/>'
        f'<dataIntegrity encryptedHmacKey="{b64(encrypted_hmac_key)}" '
        f'encryptedHmacValue="{b64(encrypted_hmac_value)}"/>'
        f'<keyEncryptors><keyEncryptor uri="{PASSWORD_URI}">'
        f'<p:encryptedKey spinCount="{spins}" {params} saltValue="{b64(key_salt)}" '
        f'encryptedVerifierHashInput="{b64(encrypt_value(VERIFIER_INPUT_BLOCK, verifier))}" '
        f'encryptedVerifierHashValue="{b64(encrypt_value(VERIFIER_HASH_BLOCK, digest(hash_name, verifier)))}" '
        f'encryptedKeyValue="{b64(encrypt_value(KEY_VALUE_BLOCK, package_key))}"/>'
        '</keyEncryptor></keyEncryptors></encryption>')
    info = struct.pack("<HHI", 4, 4, 0x40) + descriptor.encode()
    return info, package, package_key


def standard(plain, password, bits, major):
    salt = os.urandom(16)
    h_final = digest("SHA1", spun("SHA1", password, salt, 50_000), le32(0))
    x1 = digest("SHA1", bytes(b ^ 0x36 for b in h_final) + b"\x36" * 44)
    x2 = digest("SHA1", bytes(b ^ 0x5C for b in h_final) + b"\x5C" * 44)
    key = (x1 + x2)[:bits // 8]

    verifier = os.urandom(16)
    algorithm = {128: 0x660E, 192: 0x660F, 256: 0x6610}[bits]
    provider = "Microsoft Enhanced RSA and AES Cryptographic Provider\0".encode("utf-16-le")
    flags = 0x24  # CryptoAPI and AES
    header = struct.pack("<IIIIIIII", flags, 0, algorithm, 0x8004, bits, 0x18, 0, 0) + provider
    info = (struct.pack("<HHII", major, 2, flags, len(header)) + header + le32(16) + salt +
            aes(key, modes.ECB(), verifier) + le32(20) + aes(key, modes.ECB(), digest("SHA1", verifier)))
    package = struct.pack("<Q", len(plain)) + aes(key, modes.ECB(), plain)
    return info, package, key


def compound(streams):
    """A version 3 compound file (512-byte sectors) with the streams in its root
    storage; those under 4,096 bytes go in the mini stream, as the format asks."""
    end, free, fat_mark = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD
    mini = b""
    mini_fat = []
    big = []
    starts = {}
    for name, data in streams:
        if len(data) < 4096:
            count = (len(data) + 63) // 64
            starts[name] = len(mini_fat) if count else end
            mini_fat += [len(mini_fat) + i + 1 for i in range(count - 1)] + [end] * (count > 0)
            mini += data.ljust(count * 64, b"\0")
        else:
            big.append((name, data))

    # Sector 0 holds the FAT, sector 1 the directory; then the mini FAT, the mini
    # stream and the large streams, each a run of consecutive sectors.
    fat = [fat_mark, end]
    runs = []

    def place(data):
        if not data:
            return end
        start = len(fat)
        count = (len(data) + 511) // 512
        fat.extend([start + i + 1 for i in range(count - 1)] + [end])
        runs.append(data.ljust(count * 512, b"\0"))
        return start

    mini_fat_bytes = b"".join(struct.pack("<I", s) for s in mini_fat)
    mini_fat_bytes += struct.pack("<I", free) * (-len(mini_fat) % 128)
    mini_fat_start = place(mini_fat_bytes)
    mini_start = place(mini)
    for name, data in big:
        starts[name] = place(data)
    assert len(fat) <= 128, "one FAT sector"

    def entry(name, kind, start, size, left=free, right=free, child=free):
        encoded = (name + "\0").encode("utf-16-le")
        return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1) +
                struct.pack("<III", left, right, child) + b"\0" * 36 + struct.pack("<IQ", start, size))

    # Entries sorted as the format orders them (shorter names first) form a chain
    # of right siblings under the root.
    ordered = sorted(streams, key=lambda s: (len(s[0]), s[0].upper()))
    directory = entry("Root Entry", 5, mini_start, len(mini), child=1)
    for i, (name, data) in enumerate(ordered):
        directory += entry(name, 2, starts[name], len(data), right=i + 2 if i + 1 < len(ordered) else free)
    directory = directory.ljust(512, b"\0")

    header = (bytes.fromhex("d0cf11e0a1b11ae1") + b"\0" * 16 +
              struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6 +
              struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, mini_fat_start, len(mini_fat_bytes) // 512 if mini else 0,
                          end, 0) +
              struct.pack("<I", 0) + struct.pack("<I", free) * 108)
    fat_sector = b"".join(struct.pack("<I", s) for s in fat).ljust(512, b"\xff")
    return header + fat_sector + directory + b"".join(runs)


def confirm(path, password, plain, package_key):
    """Decrypts with msoffcrypto, its payload integrity check included. Its load_key
    takes no empty password, so the key comes from the same calls load_key makes.
    msoffcrypto 5.0.0 cuts a derived key to the key length but never pads it, so it
    can't derive a 256-bit key from SHA-1: there it gets the package key we made, and
    checks only the package. Nor does it cut the padding off a decrypted 20-byte
    HMAC, so SHA-1 files skip the integrity check."""
    with open(path, "rb") as f:
        office = msoffcrypto.OfficeFile(f)
        info = office.info
        if office.type == "agile" and info["passwordHashAlgorithm"] == "SHA1" and info["passwordKeyBits"] > 160:
            key = package_key
        elif office.type == "agile":
            args = (info["passwordSalt"], info["passwordHashAlgorithm"])
            rest = (info["spinValue"], info["passwordKeyBits"])
            assert ECMA376Agile.verify_password(password, *args, info["encryptedVerifierHashInput"],
                                                info["encryptedVerifierHashValue"], *rest), path
            key = ECMA376Agile.makekey_from_password(password, *args, info["encryptedKeyValue"], *rest)
        else:
            header, verifier = info["header"], info["verifier"]
            key = ECMA376Standard.makekey_from_password(password, header["algId"], header["algIdHash"],
                                                        header["providerType"], header["keySize"],
                                                        verifier["saltSize"], verifier["salt"])
            assert ECMA376Standard.verifykey(key, verifier["encryptedVerifier"], verifier["encryptedVerifierHash"]), path
        office.load_key(secret_key=key)
        out = io.BytesIO()
        office.decrypt(out, verify_integrity=office.type == "agile" and info["keyDataHashAlgorithm"] != "SHA1")
    assert out.getvalue() == plain, path


def main():
    plain_path, out_dir = sys.argv[1:3]
    with open(plain_path, "rb") as f:
        plain = f.read()
    for name, password, scheme, hash_name, bits, extra in FILES:
        if scheme == "agile":
            info, package, key = agile(plain, password, hash_name, bits, extra)
        else:
            info, package, key = standard(plain, password, bits, extra)
        path = os.path.join(out_dir, name)
        with open(path, "wb") as f:
            f.write(compound([("EncryptionInfo", info), ("EncryptedPackage", package)]))
        confirm(path, password, plain, key)
        print(f"{name}: msoffcrypto {msoffcrypto.__version__} decrypts it to {os.path.basename(plain_path)}")


main()
