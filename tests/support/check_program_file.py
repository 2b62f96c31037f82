#!/usr/bin/env python3
"""Checks what Windows reads from Tessorel.exe before any of its code runs.

    check_program_file.py EXE ARCH     ARCH is i686 or x86_64
    check_program_file.py --version EXE

The application manifest (RT_MANIFEST, id 1) is read out of the PE resources
and held to what the program needs on every Windows from XP to 11: asInvoker
without UI access, the supportedOS entries for Vista, 7, 8, 8.1 and 10/11, no
DPI awareness, no side-by-side dependency (so common controls stay version 5),
its identity matching the file's version record and architecture, and a
trustInfo block that XP SP2/SP3 accept: its namespace declared exactly once
(a second declaration restarts XP SP2 without KB921337) and never left in the
asm.v1 namespace (XP then refuses to start the program). Then the same checks
run on a table of broken copies of that manifest, each of which must be
refused, so a check that stops seeing its fault fails here. The i686 build
must also ask for no newer Windows than XP (subsystem and OS version <= 5.1).

The load configuration (data directory 10) must be there, its Size field equal
to the directory's size and to the fields up to DependentLoadFlags (56 bytes on
i686, 80 on x86_64), and DependentLoadFlags must be 0x800: Windows 10 1607 and
later then look for the program's imports in System32 only. Broken copies of
it are refused too.

--version prints the file version of the version record (1.0.0.0).
"""
import struct
import sys
import xml.parsers.expat

RT_VERSION = 16
RT_MANIFEST = 24
MACHINES = {"i686": 0x14C, "x86_64": 0x8664}
MANIFEST_ARCHITECTURES = {"i686": "x86", "x86_64": "amd64"}
LOAD_CONFIG = 10  # data directory index
LOAD_LIBRARY_SEARCH_SYSTEM32 = 0x800
# Size of IMAGE_LOAD_CONFIG_DIRECTORY32/64 up to and with DependentLoadFlags,
# and where that field is.
LOAD_CONFIG_LAYOUT = {"i686": (56, 54), "x86_64": (80, 78)}

ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Vista",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10/11",
}
# The asm.v1 elements Windows XP knows; anything newer needs a namespace of its own.
XP_ASM_V1 = {"assembly", "assemblyIdentity", "description", "dependency", "dependentAssembly", "file",
             "noInherit", "comClass", "typelib", "windowClass", "comInterfaceExternalProxyStub"}
TRUST_PATH = ["trustInfo", "security", "requestedPrivileges", "requestedExecutionLevel"]


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not an MZ file")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE header")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        if magic not in (0x10B, 0x20B):
            raise ValueError("unknown optional header 0x%x" % magic)
        (self.os_major, self.os_minor, _, _, self.subsystem_major,
         self.subsystem_minor) = struct.unpack_from("<6H", data, optional + 40)
        self.wide = magic == 0x20B
        self.directories = optional + (112 if self.wide else 96)
        self.resource_rva = self.directory(2)[0]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            _, virtual_size, rva, raw_size, raw = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((rva, max(virtual_size, raw_size), raw))

    def directory(self, index):
        """(rva, size) of a data directory."""
        return struct.unpack_from("<II", self.data, self.directories + 8 * index)

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError("address 0x%x is in no section" % rva)

    def _directory(self, at):
        """(id or name, offset-or-subdirectory flag, target) for each entry of a resource directory."""
        base = self.offset(self.resource_rva)
        named, ids = struct.unpack_from("<HH", self.data, base + at + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", self.data, base + at + 16 + 8 * i)
            yield (None if name & 0x80000000 else name), bool(target & 0x80000000), target & 0x7FFFFFFF

    def resources(self, resource_type):
        """{(id, language): bytes} of every resource of that numeric type."""
        found = {}
        if not self.resource_rva:
            return found
        base = self.offset(self.resource_rva)
        for type_id, _, names in self._directory(0):
            if type_id != resource_type:
                continue
            for name_id, _, languages in self._directory(names):
                for language, _, entry in self._directory(languages):
                    rva, size = struct.unpack_from("<II", self.data, base + entry)
                    start = self.offset(rva)
                    found[(name_id, language)] = self.data[start:start + size]
        return found

    def file_version(self):
        for record in self.resources(RT_VERSION).values():
            at = record.find(struct.pack("<I", 0xFEEF04BD))
            if at >= 0:
                ms, ls = struct.unpack_from("<II", record, at + 8)
                return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        return None


def load_config_problems(pe, architecture):
    """What is wrong with the load configuration; empty when nothing is.

    It must claim exactly the fields up to DependentLoadFlags (no SafeSEH table
    on i686, which XP would hold the handlers to), its Size must be the data
    directory's, and DependentLoadFlags must send the imports to System32 only."""
    rva, size = pe.directory(LOAD_CONFIG)
    if not rva:
        return ["no load configuration (data directory 10 is empty)"]
    try:
        at = pe.offset(rva)
    except ValueError as error:
        return ["the load configuration: %s" % error]
    claimed, flags_at = LOAD_CONFIG_LAYOUT[architecture]
    problems = []
    own_size = struct.unpack_from("<I", pe.data, at)[0]
    if own_size != size:
        problems.append("the load configuration's Size is %d, its data directory says %d" % (own_size, size))
    if own_size != claimed:
        problems.append("the load configuration claims %d bytes, not the %d up to DependentLoadFlags"
                        % (own_size, claimed))
    flags = struct.unpack_from("<H", pe.data, at + flags_at)[0]
    if flags != LOAD_LIBRARY_SEARCH_SYSTEM32:
        problems.append("DependentLoadFlags is 0x%x, not 0x%x (System32 only)" % (flags, LOAD_LIBRARY_SEARCH_SYSTEM32))
    return problems


# Broken copies of the program's load configuration: what is broken, and how
# to break it (a function of the PE and its bytes).
def _set_directory(pe, data, rva, size):
    struct.pack_into("<II", data, pe.directories + 8 * LOAD_CONFIG, rva, size)


def _set_at(pe, data, delta, fmt, value):
    struct.pack_into(fmt, data, pe.offset(pe.directory(LOAD_CONFIG)[0]) + delta, value)


BROKEN_LOAD_CONFIG = [
    ("no load configuration", lambda pe, data, arch: _set_directory(pe, data, 0, 0)),
    ("a directory size other than Size",
     lambda pe, data, arch: _set_directory(pe, data, pe.directory(LOAD_CONFIG)[0], 64)),
    ("SafeSEH fields claimed as well", lambda pe, data, arch: (
        _set_directory(pe, data, pe.directory(LOAD_CONFIG)[0], LOAD_CONFIG_LAYOUT[arch][0] + 16),
        _set_at(pe, data, 0, "<I", LOAD_CONFIG_LAYOUT[arch][0] + 16))),
    ("no DependentLoadFlags", lambda pe, data, arch: _set_at(pe, data, LOAD_CONFIG_LAYOUT[arch][1], "<H", 0)),
    ("the application folder searched too",
     lambda pe, data, arch: _set_at(pe, data, LOAD_CONFIG_LAYOUT[arch][1], "<H", 0xA00)),
]


def manifest_problems(text, architecture, version):
    """What is wrong with the manifest's XML; empty when nothing is."""
    problems = []
    declared = {}  # namespace -> how often it is declared
    elements = []  # (namespace, name, attributes, path of local names)
    path = []
    parser = xml.parsers.expat.ParserCreate(namespace_separator=" ")

    def declare(prefix, uri):
        declared[uri] = declared.get(uri, 0) + 1

    def start(name, attributes):
        namespace, _, local = name.rpartition(" ")
        path.append(local)
        elements.append((namespace, local, attributes, list(path)))

    parser.StartNamespaceDeclHandler = declare
    parser.StartElementHandler = start
    parser.EndElementHandler = lambda name: path.pop()
    try:
        parser.Parse(text, True)
    except xml.parsers.expat.ExpatError as error:
        return ["the manifest is not well-formed XML: %s" % error]

    for uri, count in declared.items():
        if count > 1:
            problems.append("namespace %s is declared %d times (XP SP2 restarts, KB921337)" % (uri, count))

    root = elements[0]
    if (root[0], root[1]) != (ASM_V1, "assembly") or root[2].get("manifestVersion") != "1.0":
        problems.append("the root is not an asm.v1 assembly of manifestVersion 1.0")
    for namespace, local, _, _ in elements:
        if namespace == ASM_V1 and local not in XP_ASM_V1:
            problems.append("%s is in the asm.v1 namespace, where XP does not know it and refuses the program"
                            % local)
        if local == "dependency" or local == "dependentAssembly":
            problems.append("a side-by-side dependency (such as common controls version 6)")
        if local.lower().startswith("dpiaware"):
            problems.append("%s: the program must leave DPI scaling to Windows" % local)

    identities = [e for e in elements if (e[0], e[1]) == (ASM_V1, "assemblyIdentity")]
    if len(identities) != 1:
        problems.append("%d assemblyIdentity elements, not 1" % len(identities))
    else:
        attributes = identities[0][2]
        wanted = {"type": "win32", "name": "Tessorel", "version": version,
                  "processorArchitecture": MANIFEST_ARCHITECTURES[architecture]}
        for key, value in wanted.items():
            if (attributes.get(key) or "").lower() != (value or "").lower():
                problems.append("assemblyIdentity %s is %r, not %r" % (key, attributes.get(key), value))

    trust = [e for e in elements if e[1] == "trustInfo"]
    if len(trust) != 1 or trust[0][0] != ASM_V3:
        problems.append("there must be one trustInfo, in the asm.v3 namespace")
    levels = [e for e in elements if e[3][1:] == TRUST_PATH]
    if len(levels) != 1 or any(e[0] != ASM_V3 for e in elements if e[1] in TRUST_PATH):
        problems.append("trustInfo/security/requestedPrivileges/requestedExecutionLevel is not one asm.v3 path")
    elif levels[0][2] != {"level": "asInvoker", "uiAccess": "false"}:
        problems.append("requestedExecutionLevel is %r, not asInvoker without uiAccess" % levels[0][2])

    systems = [e[2].get("Id", "").lower() for e in elements
               if (e[0], e[3][1:]) == (COMPATIBILITY, ["compatibility", "application", "supportedOS"])]
    if sorted(systems) != sorted(SUPPORTED_OS):
        missing = [SUPPORTED_OS[g] for g in SUPPORTED_OS if g not in systems]
        problems.append("supportedOS entries %s; missing: %s" % (systems, ", ".join(missing) or "none"))
    return problems


# Broken copies of a good manifest: what is broken, and the (text, replacement)
# pairs that break it.
BROKEN = [
    ("trustInfo namespace declared twice on one element (KB921337)", [
        ('<trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">',
         '<ms_asmv3:trustInfo xmlns:ms_asmv3="urn:schemas-microsoft-com:asm.v3" '
         'xmlns="urn:schemas-microsoft-com:asm.v3">'),
        ("</trustInfo>", "</ms_asmv3:trustInfo>")]),
    ("trustInfo namespace declared again on a child",
     [("<security>", '<security xmlns="urn:schemas-microsoft-com:asm.v3">')]),
    ("trustInfo without its namespace", [('<trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">', "<trustInfo>")]),
    ("trustInfo in a namespace XP does not know as such",
     [('<trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">', '<trustInfo xmlns="urn:schemas-microsoft-com:asm.v9">')]),
    ("elevation asked for", [('level="asInvoker"', 'level="requireAdministrator"')]),
    ("UI access asked for", [('uiAccess="false"', 'uiAccess="true"')]),
    ("Windows 8.1 left out", [('<supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"/>', "")]),
    ("compatibility without its namespace",
     [('<compatibility xmlns="urn:schemas-microsoft-com:compatibility.v1">', "<compatibility>")]),
    ("DPI awareness declared", [("</assembly>",
     '<asmv3:application xmlns:asmv3="urn:schemas-microsoft-com:asm.v3"><asmv3:windowsSettings>'
     '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>'
     "</asmv3:windowsSettings></asmv3:application></assembly>")]),
    ("common controls version 6", [("</assembly>",
     '<dependency><dependentAssembly><assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" '
     'version="6.0.0.0" processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>'
     "</dependentAssembly></dependency></assembly>")]),
    ("identity of another architecture", [('processorArchitecture="', 'processorArchitecture="ia64" x="')]),
    ("identity of another version", [('name="Tessorel" version="', 'name="Tessorel" version="9')]),
    ("not well-formed", [("</assembly>", "</assembly")]),
]


def check(exe, architecture):
    with open(exe, "rb") as f:
        pe = PeFile(f.read())
    failures = []
    if pe.machine != MACHINES[architecture]:
        failures.append("machine 0x%x is not %s" % (pe.machine, architecture))
    if architecture == "i686":
        for what, major, minor in (("subsystem", pe.subsystem_major, pe.subsystem_minor),
                                   ("operating system", pe.os_major, pe.os_minor)):
            if (major, minor) > (5, 1):
                failures.append("%s version %d.%02d is newer than Windows XP (5.01)" % (what, major, minor))
    load_config = load_config_problems(pe, architecture)
    failures += load_config
    for what, breaks in [] if load_config else BROKEN_LOAD_CONFIG:
        data = bytearray(pe.data)
        try:
            breaks(pe, data, architecture)
        except ValueError as error:
            failures.append("broken load configuration %r: %s" % (what, error))
            continue
        if not load_config_problems(PeFile(bytes(data)), architecture):
            failures.append("a load configuration with %s passes the checks" % what)
    version = pe.file_version()
    if not version:
        failures.append("no version record")
    manifests = pe.resources(RT_MANIFEST)
    if list(k[0] for k in manifests) != [1]:
        failures.append("RT_MANIFEST resources %s: the program needs exactly one, id 1" % sorted(manifests))
        return failures
    raw = next(iter(manifests.values()))
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError:
        return failures + ["the manifest is not UTF-8"]
    failures += manifest_problems(raw, architecture, version)
    for what, replacements in BROKEN:
        broken = text
        for old, new in replacements:
            if old not in broken:
                failures.append("broken copy %r: the manifest has no %r to replace" % (what, old))
            broken = broken.replace(old, new, 1)
        if not manifest_problems(broken.encode("utf-8"), architecture, version):
            failures.append("a manifest with %s passes the checks" % what)
    return failures


def main(argv):
    if len(argv) == 3 and argv[1] == "--version":
        with open(argv[2], "rb") as f:
            version = PeFile(f.read()).file_version()
        if not version:
            print("no version record in %s" % argv[2], file=sys.stderr)
            return 1
        print(version)
        return 0
    if len(argv) != 3 or argv[2] not in MACHINES:
        print(__doc__, file=sys.stderr)
        return 2
    failures = check(argv[1], argv[2])
    for failure in failures:
        print("FAIL %s: %s" % (argv[1], failure))
    if failures:
        return 1
    print("%s (%s): manifest, identity, Windows versions and load configuration as required; "
          "%d broken copies refused" % (argv[1], argv[2], len(BROKEN) + len(BROKEN_LOAD_CONFIG)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
