#!/usr/bin/env python3
"""Turns an xwd grab of a 24-bit X screen (32 bits a pixel, least significant byte first) into a PPM."""
import struct
import sys

data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
header_size, width, height, bytes_per_line, colours = header[0], header[4], header[5], header[12], header[19]
start = header_size + colours * 12
pixels = bytearray()
for y in range(height):
    row = data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
    for x in range(width):
        pixels += bytes((row[4 * x + 2], row[4 * x + 1], row[4 * x]))
open(sys.argv[2], "wb").write(b"P6\n%d %d\n255\n" % (width, height) + bytes(pixels))
