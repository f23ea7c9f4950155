#!/usr/bin/env python3
# Writes TRIP1.cp and TRIP1.nvg, the hand-made worksheet pair described in README.md.
import struct

def image(data):
    # marker 253, segment 0, offset 0, little-endian length, then the data
    return bytes([253, 0, 0, 0, 0]) + struct.pack('<H', len(data)) + data

names = [b''] * 12
names[0] = b'/KPAO'
names[1] = b'LEXINGTON RES'
names[2] = b'SANTA CRUZ \xf8'
names[11] = b'KWVI'
cp = b''.join(n.ljust(50, b' ') for n in names)

grid = [0.0] * 276
def cell(c, r, v):
    grid[23 * r + c] = v
cell(17, 0, 8.4)     # fuel flow
cell(1, 1, 4500.0)   # indicated altitude, leg 1
cell(22, 1, 29.92)   # altimeter setting, leg 1
cell(0, 2, 7.0)      # column 0 keeps what a file brought
cell(4, 2, -5.0)     # temperature, leg 2
cell(5, 2, 120.0)    # TAS, leg 2
cell(13, 3, 12.0)    # leg distance, leg 3
cell(22, 11, 29.92)  # altimeter setting, leg 11 (the last four bytes)
nvg = b''.join(struct.pack('<f', v) for v in grid)

open('TRIP1.cp', 'wb').write(image(cp))
open('TRIP1.nvg', 'wb').write(image(nvg))
