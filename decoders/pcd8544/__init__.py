##
## This file is part of Vitrolux.
##
## This program is free software; you can redistribute it and/or modify
## it under the terms of the GNU General Public License as published by
## the Free Software Foundation; either version 2 of the License, or
## (at your option) any later version.
##

'''
The Philips PCD8544 48 x 84 pixel LCD controller (Nokia 3310 and 5110
displays) on its serial interface: SDIN sampled on each rising SCLK edge
while SCE is low, most significant bit first, D/C read with the eighth bit
(low: command, high: display data). A low RES resets the controller.

Commands are named with their fields in the instruction set that the H bit
selects; data bytes are shown with the RAM address they land at; warnings
mark what the data sheet calls undefined or lost (commands before the first
reset, commands of the other instruction set, reserved codes, display
control with DB1 = 1, X > 83 or Y > 5, data while powered down, bytes cut
short by SCE or RES).

The texts of the commands are those of Vitrolux's own module log.
'''

from .pd import Decoder
