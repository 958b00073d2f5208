"""pondel.exe's resources, read straight from the built file: the icon group
(resource 1) with its 16, 32 and 48 pixel images in 32 bits with alpha, the
version information (0.20, the product's names, a string table for every
translation it declares) and the application manifest (resource 1, so that
the loader applies it: asInvoker, common controls 6, the supported systems).
The built icon must be pondel.ico, and make_icon.py must still draw that file.
The PE file (pe_image.py) and its resource directory are parsed here, so no
Wine is needed;
the program only has to be built (build/win32 or build/win64, the build under
test). pondel-utf8.exe carries the same resources, with the UTF-8 code page in
its manifest; each program is of its build's machine, the checks console
programs."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
import zlib

import pe_image
import winelib

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
IMAGE_SUBSYSTEM_WINDOWS_GUI, IMAGE_SUBSYSTEM_WINDOWS_CUI = 2, 3
# The machine of each build's programs, and the architecture their manifests
# must name.
MACHINE = (pe_image.MACHINES[winelib.WINDOWS_BUILD],
           {'win32': 'x86', 'win64': 'amd64'}[winelib.WINDOWS_BUILD])
RESOURCES_DIR = os.path.join(winelib.SOURCE_DIR, 'src', 'form', 'win32', 'resources')
ICON_FILE = os.path.join(RESOURCES_DIR, 'pondel.ico')
PNG_SIGNATURE = b'\x89PNG\r\n\x1a\n'

ASM_V1 = '{urn:schemas-microsoft-com:asm.v1}'
ASM_V3 = '{urn:schemas-microsoft-com:asm.v3}'
COMPATIBILITY = '{urn:schemas-microsoft-com:compatibility.v1}'
SUPPORTED_OS = {
    'Windows Vista': '{e2011457-1546-43c5-a5fe-008deee3d3f0}',
    'Windows 7': '{35138b9a-5d96-4fbd-8e2d-a2440225f93a}',
    'Windows 8': '{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}',
    'Windows 8.1': '{1f676c76-80e1-4239-95bb-83d0f6d0da78}',
    'Windows 10 and 11': '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}',
}


# ---- Reading the PE file ------------------------------------------------------

def read_resources(path):
    """(machine, {type: {name: {language: bytes}}}) of a PE file; types and
    names are ints, or strs where the file names them."""
    pe = pe_image.read(path)
    image = pe.data
    resource_rva, resource_size = pe.directory(2)
    at = pe.offset

    if resource_size == 0:
        return pe.machine, {}
    root = at(resource_rva)

    def name_of(field):
        if field & 0x80000000:
            where = root + (field & 0x7FFFFFFF)
            length = struct.unpack_from('<H', image, where)[0]
            return image[where + 2:where + 2 + 2 * length].decode('utf-16-le')
        return field

    def directory(offset):
        named, numbered = struct.unpack_from('<HH', image, root + offset + 12)
        tree = {}
        for i in range(named + numbered):
            field, target = struct.unpack_from('<II', image, root + offset + 16 + 8 * i)
            if target & 0x80000000:
                tree[name_of(field)] = directory(target & 0x7FFFFFFF)
            else:
                data_rva, size = struct.unpack_from('<II', image, root + target)
                tree[name_of(field)] = image[at(data_rva):at(data_rva) + size]
        return tree

    return pe.machine, directory(0)


def only_language(languages):
    """The data of a resource that exists in exactly one language."""
    if len(languages) != 1:
        raise AssertionError('expected one language, found %s' % sorted(languages))
    return next(iter(languages.values()))


def version_tree(data, offset=0):
    """One node of a version resource at offset: (key, value, children,
    length in bytes), each child as (key, value, children). The value is text
    for text nodes, bytes for binary ones."""
    length, value_length, kind = struct.unpack_from('<HHH', data, offset)
    end = offset + length
    key_end = offset + 6
    while data[key_end:key_end + 2] != b'\0\0':
        key_end += 2
    key = data[offset + 6:key_end].decode('utf-16-le')
    position = (key_end + 2 + 3) & ~3
    if kind == 1:
        value = data[position:position + 2 * value_length].decode('utf-16-le').rstrip('\0')
        position += 2 * value_length
    else:
        value = data[position:position + value_length]
        position += value_length
    children = []
    position = (position + 3) & ~3
    while position < end:
        child = version_tree(data, position)
        children.append(child[:3])
        position = (position + child[3] + 3) & ~3
    return key, value, children, length


def png_pixels(data):
    """(width, height, bit depth, colour type, raw scanlines) of a PNG."""
    position, header, compressed = 8, None, b''
    while position < len(data):
        length, kind = struct.unpack_from('>I4s', data, position)
        body = data[position + 8:position + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBB', body[:10])
        elif kind == b'IDAT':
            compressed += body
        position += 12 + length
    return header + (zlib.decompress(compressed),)


def ico_images(data):
    """[(directory entry fields, image bytes)] of an ICO file."""
    reserved, kind, count = struct.unpack_from('<HHH', data, 0)
    if (reserved, kind) != (0, 1):
        raise ValueError('not an icon file')
    images = []
    for i in range(count):
        entry = struct.unpack_from('<BBBBHHII', data, 6 + 16 * i)
        images.append((entry[:6], data[entry[7]:entry[7] + entry[6]]))
    return images


def comparable(image):
    """An icon image with its PNG compression taken out (zlib versions may
    pack the same pixels differently)."""
    return png_pixels(image) if image.startswith(PNG_SIGNATURE) else image


_resources = {}


def resources(program=winelib.PONDEL_EXE):
    if program not in _resources:
        if not os.path.isfile(program):
            raise RuntimeError('%s is not built: bash scripts/build.sh %s' % (program, winelib.WINDOWS_BUILD))
        _resources[program] = read_resources(program)
    return _resources[program]


# ---- The tests ----------------------------------------------------------------

class Icon(unittest.TestCase):
    def group(self):
        groups = resources()[1].get(RT_GROUP_ICON, {})
        # Explorer shows a file's first icon group: ours must be the only one.
        self.assertEqual([1], list(groups), 'icon groups')
        data = only_language(groups[1])
        reserved, kind, count = struct.unpack_from('<HHH', data, 0)
        self.assertEqual((0, 1), (reserved, kind))
        self.assertEqual(6 + 14 * count, len(data))
        return [struct.unpack_from('<BBBBHHIH', data, 6 + 14 * i) for i in range(count)]

    def test_group_has_16_32_and_48_pixel_images_in_32_bits_with_alpha(self):
        icons = resources()[1].get(RT_ICON, {})
        sizes = []
        for width, height, colours, _, planes, bits, size, number in self.group():
            pixels = width or 256
            sizes.append(pixels)
            with self.subTest(pixels=pixels):
                self.assertEqual((width, 0, 1, 32), (height, colours, planes, bits))
                image = only_language(icons[number])
                self.assertEqual(size, len(image))
                if image.startswith(PNG_SIGNATURE):
                    self.assertEqual((pixels, pixels, 8, 6), png_pixels(image)[:4], 'PNG: RGBA, 8 bits')
                    continue
                self.check_bitmap(image, pixels)
        for wanted in (16, 32, 48):
            self.assertIn(wanted, sizes)

    def check_bitmap(self, image, pixels):
        header, width, height, planes, bits, compression = struct.unpack_from('<IiiHHI', image, 0)
        self.assertEqual((40, pixels, 2 * pixels, 1, 32, 0), (header, width, height, planes, bits, compression))
        colour_end = 40 + 4 * pixels * pixels
        mask_stride = (pixels + 31) // 32 * 4
        self.assertEqual(colour_end + mask_stride * pixels, len(image))
        alpha = image[43:colour_end:4]
        # Transparent around the drawing, opaque inside, soft at the slopes.
        self.assertIn(0, alpha)
        self.assertIn(255, alpha)
        self.assertTrue(any(0 < a < 255 for a in alpha), 'no anti-aliased pixel')
        # Where alpha is ignored, the mask must still cut the drawing out.
        for y in range(pixels):
            mask_row = image[colour_end + mask_stride * y:colour_end + mask_stride * (y + 1)]
            for x in range(pixels):
                transparent = mask_row[x // 8] >> (7 - x % 8) & 1
                a = alpha[y * pixels + x]
                if a in (0, 255):
                    self.assertEqual(a == 0, bool(transparent), 'mask at %d,%d (alpha %d)' % (x, y, a))

    def test_images_are_those_of_the_icon_file(self):
        with open(ICON_FILE, 'rb') as f:
            committed = ico_images(f.read())
        icons = resources()[1][RT_ICON]
        built = [only_language(icons[entry[7]]) for entry in self.group()]
        self.assertEqual(len(committed), len(built))
        for (entry, image), built_image in zip(committed, built):
            self.assertTrue(image == built_image, '%d pixel image differs from pondel.ico' % (entry[0] or 256))

    def test_make_icon_draws_the_committed_icon_again(self):
        with tempfile.TemporaryDirectory() as folder:
            output = os.path.join(folder, 'pondel.ico')
            subprocess.run([sys.executable, os.path.join(RESOURCES_DIR, 'make_icon.py'), '--output', output],
                           check=True, timeout=300)
            with open(output, 'rb') as f:
                drawn = ico_images(f.read())
        with open(ICON_FILE, 'rb') as f:
            committed = ico_images(f.read())
        self.assertEqual([entry for entry, _ in committed], [entry for entry, _ in drawn])
        for (entry, image), (_, drawn_image) in zip(committed, drawn):
            self.assertTrue(comparable(image) == comparable(drawn_image),
                            'pondel.ico is out of date at %d pixels: run make_icon.py' % (entry[0] or 256))


class VersionInformation(unittest.TestCase):
    STRINGS = {
        'ProductName': 'Pondel',
        'ProductVersion': '0.20',
        'FileVersion': '0.20',
        'FileDescription': 'Pondel file launcher',
        'LegalCopyright': 'Copyright (C) 2026 the Pondel developers',
        'OriginalFilename': 'pondel.exe',
    }

    def root(self):
        versions = resources()[1].get(RT_VERSION, {})
        self.assertEqual([1], list(versions))
        key, fixed, children, _ = version_tree(only_language(versions[1]))
        self.assertEqual('VS_VERSION_INFO', key)
        return fixed, {child[0]: child for child in children}

    def test_fixed_part_says_0_20_for_a_windows_application(self):
        fixed, _ = self.root()
        self.assertEqual(52, len(fixed))
        (signature, _, file_ms, file_ls, product_ms, product_ls, _, flags, os_kind, file_kind,
         _, _, _) = struct.unpack('<13I', fixed)
        self.assertEqual(0xFEEF04BD, signature)
        self.assertEqual((0, 20, 0, 0), (file_ms >> 16, file_ms & 0xFFFF, file_ls >> 16, file_ls & 0xFFFF))
        self.assertEqual((file_ms, file_ls), (product_ms, product_ls))
        self.assertEqual(0, flags, 'no debug, pre-release or patched flag')
        self.assertEqual((0x40004, 1), (os_kind, file_kind), 'VOS_NT_WINDOWS32, VFT_APP')

    def test_every_declared_translation_has_its_table_of_ascii_strings(self):
        _, blocks = self.root()
        _, _, tables = blocks['StringFileInfo']
        _, _, variables = blocks['VarFileInfo']
        translation = {child[0]: child[1] for child in variables}['Translation']
        pairs = struct.unpack('<%dH' % (len(translation) // 2), translation)
        declared = ['%04X%04X' % (pairs[i], pairs[i + 1]) for i in range(0, len(pairs), 2)]
        self.assertEqual('041103A4', declared[0], 'Japanese in Shift_JIS comes first')
        self.assertEqual(declared, [table[0].upper() for table in tables])
        for name, _, strings in tables:
            with self.subTest(table=name):
                values = {key: value for key, value, _ in strings}
                for key, wanted in self.STRINGS.items():
                    self.assertEqual(wanted, values.get(key), key)
                for key, value in values.items():
                    self.assertTrue(value.isascii(), '%s is not plain ASCII: %r' % (key, value))


class Programs(unittest.TestCase):
    def test_each_program_is_of_its_build_and_subsystem(self):
        # Pondel shows no console window of its own; the checks print to the
        # console they are started in.
        for name, subsystem in (('pondel.exe', IMAGE_SUBSYSTEM_WINDOWS_GUI),
                                ('pondel-utf8.exe', IMAGE_SUBSYSTEM_WINDOWS_GUI),
                                ('pondel-check.exe', IMAGE_SUBSYSTEM_WINDOWS_CUI),
                                ('pondel-check-utf8.exe', IMAGE_SUBSYSTEM_WINDOWS_CUI)):
            with self.subTest(program=name):
                image = pe_image.read(winelib.windows_program(name))
                self.assertEqual((MACHINE[0], subsystem), (image.machine, image.subsystem))


class Manifest(unittest.TestCase):
    PROGRAM = winelib.PONDEL_EXE

    def manifest(self):
        manifests = resources(self.PROGRAM)[1].get(RT_MANIFEST, {})
        # The loader reads resource 1 (CREATEPROCESS_MANIFEST_RESOURCE_ID) of an exe.
        self.assertEqual([1], list(manifests))
        return ElementTree.fromstring(only_language(manifests[1]))

    def test_runs_as_invoker_with_common_controls_6(self):
        root = self.manifest()
        self.assertEqual(ASM_V1 + 'assembly', root.tag)
        levels = [e.get('level') for e in root.iter() if e.tag.endswith('}requestedExecutionLevel')]
        self.assertEqual(['asInvoker'], levels)
        dependencies = [(e.get('name'), e.get('version'), e.get('publicKeyToken'))
                        for e in root.iterfind('%sdependency/%sdependentAssembly/%sassemblyIdentity'
                                               % (ASM_V1, ASM_V1, ASM_V1))]
        self.assertIn(('Microsoft.Windows.Common-Controls', '6.0.0.0', '6595b64144ccf1df'), dependencies)

    def test_own_identity_fits_the_file(self):
        # A malformed version or a wrong architecture stops the program from
        # starting at all on Windows (side-by-side configuration error).
        identity = self.manifest().find(ASM_V1 + 'assemblyIdentity')
        self.assertIsNotNone(identity)
        parts = identity.get('version', '').split('.')
        self.assertEqual(4, len(parts), identity.get('version'))
        self.assertTrue(all(p.isdigit() and int(p) < 65536 for p in parts), identity.get('version'))
        self.assertEqual('win32', identity.get('type'))
        machine, architecture = MACHINE
        self.assertEqual(machine, resources(self.PROGRAM)[0])
        self.assertEqual(architecture, identity.get('processorArchitecture'))

    def test_supported_systems_dpi_and_code_page(self):
        root = self.manifest()
        supported = {e.get('Id') for e in root.iter(COMPATIBILITY + 'supportedOS')}
        for system, guid in SUPPORTED_OS.items():
            self.assertIn(guid, supported, system)
        settings = {e.tag.split('}')[1]: (e.text or '').strip().lower()
                    for e in root.iterfind('%sapplication/%swindowsSettings/*' % (ASM_V3, ASM_V3))}
        self.assertIn(settings.get('dpiAware'), ('true', 'true/pm', 'per monitor'), 'DPI aware')
        self.assertEqual(self.CODE_PAGE, settings.get('activeCodePage'))

    CODE_PAGE = None  # pondel.exe works in the ANSI code page


class Utf8Manifest(Manifest):
    PROGRAM = winelib.PONDEL_UTF8_EXE
    CODE_PAGE = 'utf-8'

    def test_its_own_file_name_in_the_version_information(self):
        versions = resources(self.PROGRAM)[1].get(RT_VERSION, {})
        _, _, children, _ = version_tree(only_language(versions[1]))
        _, _, tables = {child[0]: child for child in children}['StringFileInfo']
        for _, _, strings in tables:
            values = {key: value for key, value, _ in strings}
            self.assertEqual('pondel-utf8.exe', values['OriginalFilename'])
            self.assertEqual('0.20', values['ProductVersion'])


if __name__ == '__main__':
    unittest.main()
