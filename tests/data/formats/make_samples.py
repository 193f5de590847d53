#!/usr/bin/env python3
"""Makes the checked-in sample documents by a path independent of the program: Python's hashlib,
zlib and cp932 codec, and the openssl command for AES. Run once; the outputs are committed so a
later change of the program cannot silently change what a stored document holds.

    python3 make_samples.py   # writes sample.atx2, sample.atxt, sample.atxa here
"""
import hashlib
import os
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The passwords and contents; the tests spell out the same values.
DX_PASSWORD = "quill 鍵 2024"
V1_PASSWORD = "かぎ-v1"
A_PASSWORD = "A形式パス"

DX_RTF = (
    b"{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 "
    b"\\'82\\'6c\\'82\\'72 \\'82\\'6f\\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}\r\n"
    b"\\viewkind4\\uc1\\pard\\lang1041\\f0\\fs20 Quillvex \\'8c\\'a9\\'96\\'7b\\par\r\n"
    b"\\b bold\\b0  \\u12354?\\par\r\n}\r\n\x00"
)
V1_TEXT = "V1 見本\r\n二行目 ～ ｱｲｳ 髙﨑"
A_TEXT = "A形式の見本\r\n😀 emoji\tタブ"

TAG_DX = b"\x51\x44"
TAG_A = b"\x51\x41"


def swap_words(data):
    return b"".join(data[i:i + 4][::-1] for i in range(0, len(data), 4))


def zero_fill(data):
    return data + b"\x00" * (-len(data) % 16)


def aes_cbc(key, iv, data):
    bits = len(key) * 8
    result = subprocess.run(
        ["openssl", "enc", "-aes-%d-cbc" % bits, "-e", "-nopad", "-K", key.hex(), "-iv",
         iv.hex()], input=data, capture_output=True, check=True)
    return result.stdout


def sync_flushed(data):
    # One piece followed by a sync flush, then the final block: as the program's writer does.
    c = zlib.compressobj(6)
    return c.compress(data) + c.flush(zlib.Z_SYNC_FLUSH) + c.flush(zlib.Z_FINISH)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    dx_key = hashlib.sha256(TAG_DX + DX_PASSWORD.encode("utf-16-le")).digest()
    # The NUL at the end of DX_RTF is not part of the RTF: it shows that readers take every byte.
    write("sample.atx2", aes_cbc(dx_key, bytes(16), zero_fill(sync_flushed(DX_RTF))))

    v1_key = hashlib.sha256(V1_PASSWORD.encode("cp932")).digest()
    record = V1_TEXT.encode("cp932") + b"\x00"
    plain = zero_fill(sync_flushed(record))
    write("sample.atxt", swap_words(aes_cbc(swap_words(v1_key), bytes(16), swap_words(plain))))

    a_key = hashlib.sha256(TAG_A + A_PASSWORD.encode("utf-16-le")).digest()
    text = A_TEXT.encode("utf-16-le") + b"\x00\x00" + "after the end".encode("utf-16-le")
    write("sample.atxa", aes_cbc(a_key[:16], a_key[16:], zero_fill(zlib.compress(text, 9))))


if __name__ == "__main__":
    main()
