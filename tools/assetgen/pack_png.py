#!/usr/bin/python3
"""Recompresses every PNG in a folder at zlib's highest level, in place.

    pack_png.py DIR

The pixels and every chunk stay as they are; only the image data stream is
packed tighter (the generator's writer uses zlib's default level).
"""
import os
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def pack(path):
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(SIGNATURE):
        sys.exit(f"pack_png.py: {path} is not a PNG")
    pos, chunks, stream = len(SIGNATURE), [], b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IDAT":
            stream += body
        else:
            chunks.append((kind, body))
    packed = zlib.compress(zlib.decompress(stream), 9)
    if len(packed) >= len(stream):
        return
    out = SIGNATURE
    for kind, body in chunks:
        if kind == b"IEND":
            out += chunk(b"IDAT", packed)
        out += chunk(kind, body)
    with open(path + ".tmp", "wb") as f:
        f.write(out)
    os.replace(path + ".tmp", path)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for name in sorted(os.listdir(sys.argv[1])):
        if name.endswith(".png"):
            pack(os.path.join(sys.argv[1], name))


if __name__ == "__main__":
    main()
