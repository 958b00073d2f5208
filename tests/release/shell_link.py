"""Reads a shortcut (.lnk) file in the shell link binary format: the target's
path from the link's LinkInfo (the local base path and the common path
suffix), and the optional strings that follow it (description, relative
path, working folder, arguments, icon location)."""
import dataclasses
import struct

HEADER_SIZE = 0x4C
HAS_TARGET_ID_LIST = 0x01
HAS_LINK_INFO = 0x02
IS_UNICODE = 0x80
# The optional strings in the order the format stores them, with their flags.
STRING_FLAGS = (('description', 0x04), ('relative_path', 0x08), ('working_dir', 0x10),
                ('arguments', 0x20), ('icon_location', 0x40))
VOLUME_ID_AND_LOCAL_BASE_PATH = 0x01


@dataclasses.dataclass
class ShellLink:
    target: str            # the target's full path, None without a local base path
    description: str = None
    relative_path: str = None
    working_dir: str = None
    arguments: str = None
    icon_location: str = None


def _c_string(data, offset, encoding):
    if encoding == 'utf-16-le':
        end = offset
        while data[end:end + 2] != b'\0\0':
            end += 2
        return data[offset:end].decode(encoding)
    return data[offset:data.index(b'\0', offset)].decode(encoding)


def _link_info_target(data, start, ansi):
    size, header_size, flags, _, base_at, _, suffix_at = struct.unpack_from('<7I', data, start)
    if not flags & VOLUME_ID_AND_LOCAL_BASE_PATH:
        return None, start + size
    # A header of 0x24 bytes or more adds the paths in UTF-16.
    if header_size >= 0x24:
        base_w, suffix_w = struct.unpack_from('<2I', data, start + 28)
        return (_c_string(data, start + base_w, 'utf-16-le') +
                _c_string(data, start + suffix_w, 'utf-16-le')), start + size
    return (_c_string(data, start + base_at, ansi) +
            _c_string(data, start + suffix_at, ansi)), start + size


def read(path, ansi='ascii'):
    """The ShellLink of the .lnk file at path; ansi: the code page of the
    strings a link without the Unicode flag holds."""
    with open(path, 'rb') as f:
        data = f.read()
    if struct.unpack_from('<I', data, 0)[0] != HEADER_SIZE:
        raise ValueError('%s is no shell link' % path)
    flags = struct.unpack_from('<I', data, 0x14)[0]
    at = HEADER_SIZE
    if flags & HAS_TARGET_ID_LIST:
        at += 2 + struct.unpack_from('<H', data, at)[0]
    link = ShellLink(target=None)
    if flags & HAS_LINK_INFO:
        link.target, at = _link_info_target(data, at, ansi)
    wide = bool(flags & IS_UNICODE)
    for name, flag in STRING_FLAGS:
        if flags & flag:
            count = struct.unpack_from('<H', data, at)[0]
            at += 2
            width = 2 if wide else 1
            raw = data[at:at + count * width]
            text = raw.decode('utf-16-le' if wide else ansi)
            # Wine counts a terminating NUL in; Windows writes none.
            setattr(link, name, text[:-1] if text.endswith('\0') else text)
            at += count * width
    return link
