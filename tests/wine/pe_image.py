"""The PE headers of a Windows program, and its bytes read at virtual
addresses: what the tests check of the built and the released programs."""
import struct

# The machine in the PE header of each Windows build's programs.
MACHINES = {'win32': 0x14C, 'win64': 0x8664}


class Image:
    """A PE file's bytes and the fields of its headers."""

    def __init__(self, data, name='the file'):
        if data[:2] != b'MZ':
            raise ValueError('%s: not an executable' % name)
        pe = struct.unpack_from('<I', data, 0x3C)[0]
        if data[pe:pe + 4] != b'PE\0\0':
            raise ValueError('%s: no PE header' % name)
        self.data = data
        (self.machine, count, self.time_stamp, symbols_at, symbols,
         optional_size, _) = struct.unpack_from('<HHIIIHH', data, pe + 4)
        self.symbol_table = (symbols_at, symbols)
        optional = pe + 24
        self.pointer_size = 4 if struct.unpack_from('<H', data, optional)[0] == 0x10B else 8
        self.base = struct.unpack_from('<I' if self.pointer_size == 4 else '<Q', data,
                                       optional + (28 if self.pointer_size == 4 else 24))[0]
        self.subsystem = struct.unpack_from('<H', data, optional + 68)[0]
        self._directories = optional + (96 if self.pointer_size == 4 else 112)
        # (name, start, size, file offset) of each section.
        self.sections = []
        for i in range(count):
            header = optional + optional_size + 40 * i
            virtual_size, rva, raw_size, raw = struct.unpack_from('<IIII', data, header + 8)
            self.sections.append((data[header:header + 8].rstrip(b'\0'), rva,
                                  max(virtual_size, raw_size), raw))

    def directory(self, index):
        """(RVA, size) of a data directory: 2 is the resources'."""
        return struct.unpack_from('<II', self.data, self._directories + 8 * index)

    def section(self, rva):
        """(name, start, size, file offset) of the section that holds rva."""
        for section in self.sections:
            if section[1] <= rva < section[1] + section[2]:
                return section
        raise ValueError('RVA 0x%x lies in no section' % rva)

    def offset(self, rva):
        _, start, _, raw = self.section(rva)
        return raw + rva - start

    def words(self, rva, count):
        return struct.unpack_from('<%dI' % count, self.data, self.offset(rva))

    def pointer(self, rva):
        return struct.unpack_from('<I' if self.pointer_size == 4 else '<Q', self.data,
                                  self.offset(rva))[0]

    def text(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b'\0', start)].decode('ascii')


def read(path):
    with open(path, 'rb') as f:
        return Image(f.read(), path)
