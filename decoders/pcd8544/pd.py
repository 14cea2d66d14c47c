##
## This file is part of Vitrolux.
##
## This program is free software; you can redistribute it and/or modify
## it under the terms of the GNU General Public License as published by
## the Free Software Foundation; either version 2 of the License, or
## (at your option) any later version.
##

import sigrokdecode as srd

COLUMNS, BANKS = 84, 6
CLOCK_CYCLE_MIN = 250e-9  # s: fSCLK at most 4 MHz
CLOCK_CYCLE_MIN_NS = round(CLOCK_CYCLE_MIN * 1e9)
FRAME_GAP_NS = 2000000    # a frame is what shows once the traffic pauses this long
SHORTEST_PULSE_NS = 100   # the shortest SCLK phase, SCE high time or reset pulse allowed
VLCD_A, VLCD_B, VLCD_MAX = 3.06, 0.06, 8.5

class Ann:
    BIT, CMD_BYTE, DATA_BYTE, COMMAND, DATA, WARNING, RESET, NOTE = range(8)

class Bin:
    FRAME, = range(1)

# The two annotations of the bits row, made once.
BIT_ANN = ([0, ['0']], [0, ['1']])

class Pin:
    # Required channels first, then the optional ones.
    SCLK, SDIN, DC, SCE, RES, VDD = range(6)

class Registers:
    # The reset state: power-down, horizontal addressing, basic set,
    # display blank.
    def __init__(self):
        self.pd, self.v, self.h = 1, 0, 0
        self.x, self.y = 0, 0
        self.d, self.e = 0, 0

def running_registers():
    # A controller set up before the capture began: out of power-down,
    # display normal, the rest as after a reset.
    r = Registers()
    r.pd, r.d = 0, 1
    return r

def pbm(regs, ram):
    # The picture as the controller drives it, as a binary PBM (1 dark):
    # nothing in power-down, else by display mode (blank, normal, all on,
    # inverse).
    mode = (regs.d << 1) | regs.e
    rows = []
    for y in range(BANKS * 8):
        bank, bit = y // 8, y % 8
        row = bytearray(11)
        for x in range(COLUMNS):
            on = (ram[bank * COLUMNS + x] >> bit) & 1
            dark = 0 if regs.pd else (0, 1, on, 1 - on)[mode]
            if dark:
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
    return b'P4\n84 48\n' + b''.join(rows)

def instruction(b, extended):
    # The instruction table; 'reserved' where the set has none.
    if b == 0x00:
        return 'nop'
    if b & 0xF8 == 0x20:
        return 'function'
    if not extended:
        if b & 0x80:
            return 'set_x'
        if b & 0xF8 == 0x40:
            return 'set_y'
        if b & 0xFA == 0x08:  # DB1 must be 0
            return 'display'
    else:
        if b & 0x80:
            return 'vop'
        if b & 0xF8 == 0x10:
            return 'bias'
        if b & 0xFC == 0x04:
            return 'tc'
    return 'reserved'

def wrap_step(first, first_count, second, second_count):
    first += 1
    if first < first_count:
        return first, second
    second += 1
    return 0, (second if second < second_count else 0)

def volts(v):
    centi = int(v * 100.0 + 0.5)
    return '%d.%02d V' % (centi // 100, centi % 100)

def command_text(b, instr, warning):
    if instr == 'nop':
        return 'NOP'
    if instr == 'function':
        return 'Function set: PD %d, V %d, H %d' % ((b >> 2) & 1, (b >> 1) & 1, b & 1)
    if instr == 'display':
        return ('Display blank', 'Display all on', 'Display normal',
                'Display inverse')[((b >> 1) & 2) | (b & 1)]
    if instr == 'set_y':
        return 'Set Y %d' % (b & 0x07)
    if instr == 'set_x':
        return 'Set X %d' % (b & 0x7F)
    if instr == 'tc':
        return 'Temperature coefficient %d' % (b & 0x03)
    if instr == 'bias':
        return 'Bias system %d (1/%d)' % (b & 0x07, 11 - (b & 0x07))
    if instr == 'vop':
        vop = b & 0x7F
        if vop == 0:
            return 'Vop 0 (VLCD generator off)'
        v = VLCD_A + vop * VLCD_B
        if v > VLCD_MAX:
            return 'Vop %d (VLCD %s, clamped from %s)' % (vop, volts(VLCD_MAX), volts(v))
        return 'Vop %d (VLCD %s)' % (vop, volts(v))
    if warning == 'db1':
        return 'Display control 0x%02X' % b
    return 'Command 0x%02X' % b

def warning_text(warning, extended):
    return {
        'before_reset': 'before the first reset since power-on: result undefined',
        'other_set': 'a basic-set command sent with H = 1: ignored' if extended
                     else 'an extended-set command sent with H = 0: ignored',
        'reserved': 'no instruction has this code: ignored',
        'db1': 'DB1 must be 0: ignored',
        'x_range': 'X > 83 addresses no RAM',
        'y_range': 'Y > 5 addresses no RAM',
        'outside_ram': 'no RAM at this address: lost',
        'lost': 'lost',
    }.get(warning, '')

class Decoder(srd.Decoder):
    api_version = 3
    id = 'pcd8544'
    name = 'PCD8544'
    longname = 'Philips PCD8544'
    desc = 'Philips PCD8544 48 x 84 LCD controller protocol.'
    license = 'gplv2+'
    inputs = ['logic']
    outputs = []
    binary = (
        ('frames', 'Each frame the display showed, as a PBM picture'),
    )
    tags = ['Display', 'IC']
    channels = (
        {'id': 'sclk', 'name': 'SCLK', 'desc': 'Serial clock'},
        {'id': 'sdin', 'name': 'SDIN', 'desc': 'Serial data in'},
        {'id': 'dc', 'name': 'DC', 'desc': 'Data (high) or command (low)'},
    )
    optional_channels = (
        {'id': 'sce', 'name': 'SCE', 'desc': 'Chip enable (active low); tied low when not given'},
        {'id': 'res', 'name': 'RES', 'desc': 'Reset (active low)'},
        {'id': 'vdd', 'name': 'VDD', 'desc': 'Supply; on from the start when not given'},
    )
    annotations = (
        ('bit', 'Bit'),
        ('command-byte', 'Command byte'),
        ('data-byte', 'Data byte'),
        ('command', 'Command'),
        ('data', 'Data with its RAM address'),
        ('warning', 'Warning'),
        ('reset', 'Reset'),
        ('note', 'Note: what the capture cannot show'),
    )
    annotation_rows = (
        ('bits', 'Bits', (Ann.BIT,)),
        ('bytes', 'Bytes', (Ann.CMD_BYTE, Ann.DATA_BYTE)),
        ('commands', 'Commands', (Ann.COMMAND, Ann.RESET)),
        ('data', 'Data', (Ann.DATA,)),
        ('warnings', 'Warnings', (Ann.WARNING,)),
        ('notes', 'Notes', (Ann.NOTE,)),
    )

    def __init__(self):
        self.reset()

    def reset(self):
        self.samplerate = None
        self.regs = Registers()
        self.ram = bytearray(COLUMNS * BANKS)
        self.defined = False
        self.maybe_running = False  # supplied before the capture, no reset yet
        self.start_in_byte = False  # the capture began inside a transfer
        self.coarse = False         # the sampling could hide a pulse the data sheet allows
        self.dirty = False
        self.last_frame = None
        self.restart_byte()

    def restart_byte(self):
        self.bits = 0
        self.shift = 0
        self.edges = []

    def start(self):
        self.out_ann = self.register(srd.OUTPUT_ANN)
        self.out_binary = self.register(srd.OUTPUT_BINARY)

    def metadata(self, key, value):
        if key == srd.SRD_CONF_SAMPLERATE:
            self.samplerate = value

    def put_ann(self, ss, es, cls, texts):
        self.put(ss, es, self.out_ann, [cls, texts])

    def cut(self, sample, by):
        if self.bits and by == 'SCE' and self.start_in_byte:
            # Its first bits came before the capture began.
            self.put_ann(self.edges[0], sample, Ann.NOTE,
                         ['capture starts inside a byte: %d bits before SCE rose' % self.bits, 'Starts in a byte'])
        elif self.bits and not self.coarse:
            text = 'Byte cut short by %s after %d %s' % (by, self.bits, 'bit' if self.bits == 1 else 'bits')
            self.put_ann(self.edges[0], sample, Ann.WARNING,
                         [text + ' — warning: lost', 'Byte cut short', 'Cut'])
        self.restart_byte()

    def byte_done(self, b, dc, es):
        if self.maybe_running:
            # Traffic before any reset in a capture that began with the
            # supply on: the firmware set the controller up before it.
            self.maybe_running = False
            self.defined = True
            self.regs = running_registers()
            self.ram = bytearray(COLUMNS * BANKS)
            self.put_ann(self.edges[0], es, Ann.NOTE,
                         ['capture starts mid-stream: traffic before any reset, so the controller '
                          'is taken as running', 'Mid-stream', 'Running'])
        edges = self.edges
        ss = edges[0]
        width = (es - ss) // 7 if es > ss else 1
        end = es + width
        edges.append(end)
        put, out = self.put, self.out_ann
        for i in range(8):
            put(edges[i], edges[i + 1], out, BIT_ANN[(b >> (7 - i)) & 1])
        r = self.regs
        if dc:
            self.put_ann(ss, end, Ann.DATA_BYTE, ['Data 0x%02X' % b, 'D %02X' % b, '%02X' % b])
            warning = None
            if not self.defined:
                warning = 'before_reset'
            elif r.x >= COLUMNS or r.y >= BANKS:
                warning = 'outside_ram'
            self.put_ann(ss, end, Ann.DATA, ['Data 0x%02X, bank %d, X %d' % (b, r.y, r.x),
                                             '0x%02X @ %d,%d' % (b, r.y, r.x)])
            if self.coarse:
                pass
            elif warning:
                self.put_ann(ss, end, Ann.WARNING, [warning_text(warning, r.h)])
            elif r.pd:
                self.put_ann(ss, end, Ann.WARNING, ['data while powered down: stored, not shown'])
            if r.x < COLUMNS and r.y < BANKS:
                self.ram[r.y * COLUMNS + r.x] = b
            self.dirty = True
            self.advance()
            return
        self.put_ann(ss, end, Ann.CMD_BYTE, ['Command 0x%02X' % b, 'C %02X' % b, '%02X' % b])
        instr = instruction(b, r.h)
        warning = None
        if not self.defined:
            warning = 'before_reset'
        elif instr == 'set_x' and (b & 0x7F) >= COLUMNS:
            warning = 'x_range'
        elif instr == 'set_y' and (b & 0x07) >= BANKS:
            warning = 'y_range'
        elif instr == 'reserved':
            other = instruction(b, not r.h)
            if other != 'reserved':
                instr, warning = other, 'other_set'
            elif not r.h and b & 0xF8 == 0x08:
                warning = 'db1'
            else:
                warning = 'reserved'
        text = command_text(b, instr, warning)
        if warning and not self.coarse:
            text += ' — warning: ' + warning_text(warning, r.h)
            self.put_ann(ss, end, Ann.WARNING, [warning_text(warning, r.h)])
        self.put_ann(ss, end, Ann.COMMAND, [text])
        self.apply(b)
        self.dirty = True

    def apply(self, b):
        r = self.regs
        instr = instruction(b, r.h)
        if instr == 'function':
            r.pd, r.v, r.h = (b >> 2) & 1, (b >> 1) & 1, b & 1
        elif instr == 'set_x':
            r.x = b & 0x7F
        elif instr == 'set_y':
            r.y = b & 0x07
        elif instr == 'display':
            r.d, r.e = (b >> 2) & 1, b & 1

    def advance(self):
        # Y first in vertical addressing, X first in horizontal; past the
        # last one it wraps and moves the other on.
        r = self.regs
        if r.v:
            r.y, r.x = wrap_step(r.y, BANKS, r.x, COLUMNS)
        else:
            r.x, r.y = wrap_step(r.x, COLUMNS, r.y, BANKS)

    def frame(self, sample):
        # What the display shows once the traffic pauses, passed on where it
        # differs from the frame before.
        self.dirty = False
        picture = pbm(self.regs, self.ram)
        if picture != self.last_frame:
            self.last_frame = picture
            self.put(sample, sample, self.out_binary, [Bin.FRAME, picture])

    def in_reset_byte(self, ss, es):
        self.put_ann(ss, es, Ann.WARNING, ['byte while RES was low: ignored by the controller',
                                           'Byte in reset', 'Reset'])

    def decode(self):
        has_sce = self.has_channel(Pin.SCE)
        has_res = self.has_channel(Pin.RES)
        has_vdd = self.has_channel(Pin.VDD)
        # Without RES the controller is taken as reset at the start; without
        # SCE the board ties it to ground; without VDD it is supplied from
        # the start. A RES low counts only while supplied, as the replay
        # has it.
        self.defined = not has_res
        conds = [{Pin.SCLK: 'r'}]
        sce_cond = res_cond = vdd_cond = gap_cond = None
        if has_sce:
            sce_cond = len(conds)
            conds.append({Pin.SCE: 'e'})
        if has_res:
            res_cond = len(conds)
            conds.append({Pin.RES: 'e'})
        if has_vdd:
            vdd_cond = len(conds)
            conds.append({Pin.VDD: 'e'})
        conds.append({Pin.DC: 'e'})
        (sclk, sdin, dc, sce, res, vdd) = self.wait()
        if not has_sce:
            sce = 0
        powered = vdd == 1 if has_vdd else True
        in_reset = powered and has_res and res == 0
        if in_reset:
            self.reset_entered(self.samplenum)
        # Supplied from the first sample: what came before is unknown. Traffic
        # before any reset means the controller was already running, and a
        # byte under way at the start is cut by the capture, not the firmware.
        self.maybe_running = powered and (not has_res or res == 1)
        self.start_in_byte = powered and (not has_res or res == 1) and sce == 0
        # Sampling coarser than the shortest pulse allowed may hide clock
        # edges: cut bytes and the bytes' own rules are then not judged, as
        # the replay has it.
        if self.samplerate and self.samplerate * SHORTEST_PULSE_NS < 10**9:
            self.coarse = True
            self.put_ann(self.samplenum, self.samplenum, Ann.NOTE,
                         ['capture too coarse: its steps could hide a %d ns pulse that the data sheet '
                          'allows, so cut bytes and the bytes\' own rules are not judged; sample at '
                          '%d MHz or more' % (SHORTEST_PULSE_NS, 1000 // SHORTEST_PULSE_NS), 'Too coarse'])
        # Rising edges closer than this many samples are faster than 4 MHz
        # whatever the sampling hid: the cycle lies within a sample of the
        # span, so span + 1 sample <= 250 ns breaks it (as the replay
        # judges). Without a sample rate the clock is not timed, nor frames.
        fast = self.samplerate * CLOCK_CYCLE_MIN_NS // 10**9 if self.samplerate else 0
        gap = self.samplerate * FRAME_GAP_NS // 10**9 if self.samplerate else 0
        last_rise = None
        reset_edges, reset_start = 0, 0
        wait = self.wait
        # The input's end shows only as wait() giving up (EOFError, or the
        # session's termination in older libsigrokdecode): what the end
        # decides is handed on then, as replay does when a capture ends.
        try:
            while True:
                if self.dirty and gap:
                    gap_cond = len(conds)
                    (sclk, sdin, dc, sce, res, vdd) = wait(conds + [{'skip': gap}])
                else:
                    gap_cond = None
                    (sclk, sdin, dc, sce, res, vdd) = wait(conds)
                m = self.matched
                now = self.samplenum
                if gap_cond is not None and m[gap_cond]:
                    self.frame(now)
                    continue
                if not has_sce:
                    sce = 0
                # As the chip takes them: VDD, then RES, then SCE, then the clock.
                if vdd_cond is not None and m[vdd_cond]:
                    powered = vdd == 1
                    last_rise = None
                    self.restart_byte()  # the supply's own cut is no fault
                    self.regs = Registers()
                    self.defined = not has_res
                    self.maybe_running = self.start_in_byte = False
                    self.dirty = True
                    in_reset = powered and has_res and res == 0
                    if in_reset:
                        self.reset_entered(now)
                elif res_cond is not None and m[res_cond] and powered:
                    if res == 0:
                        in_reset = True
                        last_rise = None
                        self.cut(now, 'RES')
                        self.reset_entered(now)
                    else:
                        in_reset = False
                if reset_edges and (not in_reset or sce == 1):
                    self.in_reset_byte(reset_start, now)
                    reset_edges = 0
                if sce_cond is not None and m[sce_cond]:
                    last_rise = None
                    if sce == 1:
                        self.cut(now, 'SCE')
                        self.start_in_byte = False
                if not (m[0] and sce == 0 and powered):
                    continue
                if in_reset:
                    if reset_edges == 0:
                        reset_start = now
                    reset_edges += 1
                    if reset_edges == 8:
                        self.in_reset_byte(reset_start, now)
                        reset_edges = 0
                    continue
                if last_rise is not None and now - last_rise < fast:
                    self.put_ann(last_rise, now, Ann.WARNING,
                                 ['SCLK faster than 4 MHz (cycle under 250 ns)', 'SCLK > 4 MHz'])
                last_rise = now
                self.edges.append(now)
                self.shift = ((self.shift << 1) | sdin) & 0xFF
                self.bits += 1
                if self.bits == 8:
                    self.byte_done(self.shift, dc, now)
                    self.restart_byte()
        finally:
            if reset_edges:
                self.in_reset_byte(reset_start, self.samplenum)
            if self.dirty:
                self.frame(self.samplenum)

    def reset_entered(self, sample):
        self.maybe_running = False
        self.regs = Registers()
        self.dirty = True
        self.defined = True
        self.put_ann(sample, sample, Ann.RESET, ['Reset', 'R'])
