#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
"""Checks that an ARM program can run on the console: an ARM920T (ARMv4T) core under a
Linux 2.4 kernel, which has only the old system-call ABI (swi 0x900000+N).

  isa BINARY [--table TABLE]  every instruction ARMv4T lacks, and every swi whose call
                              the kernel lacks; lists the calls found
  elf BINARY                  one static old-ABI ARM executable: no interpreter, no
                              dynamic section, no TLS segment
  strace TABLE LOG            every call in a `qemu-arm -strace` log that the kernel
                              lacks; lists the calls seen

isa reads `objdump -d`, which needs the symbol table's $a/$t/$d mapping symbols to tell
code from data. Of Thumb code it reports every 32-bit encoding but BL's pair (Thumb-2)
and the 16-bit instructions ARMv4T lacks; a Thumb swi is an error, as its number is in r7.
Coprocessor instructions of any kind are errors: an ARM920T user program has none.

strace wants the log of `qemu-arm -cpu ti925t -strace -D LOG PROGRAM` (-D keeps the
program's own output out of it). qemu handles the ARM private calls (0x9f....) itself and
never logs them; isa sees them.

Exit status: 0 all fine, 1 something the console cannot run, 2 the check itself failed.
Uses Debian's arm-linux-gnueabi-objdump and -readelf (CROSS_PREFIX overrides the prefix).
"""
import argparse
import collections
import os
import re
import subprocess
import sys

CROSS_PREFIX = os.environ.get("CROSS_PREFIX", "arm-linux-gnueabi-")
DEFAULT_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "linux-2.4-arm-syscalls.txt")
OABI_BASE = 0x900000
# Only to name the calls the table lacks in reports; Debian's armel kernel headers.
OABI_HEADER = os.path.join("/usr", CROSS_PREFIX.rstrip("-"), "include", "asm", "unistd-oabi.h")
PRIVATE_BASE = 0x9F0000

# Mnemonic prefixes (after any condition code or .w/.f32 suffix) that ARMv4T lacks,
# first match wins. Prefixes are chosen so that no ARMv4T mnemonic plus condition code
# starts with one: smlal/smull/umull/umlal, ldrh/ldrsb/ldrbt, swp, mrs/msr and bx stay.
_FPA = ("ldf|stf|lfm|sfm|mvf|mnf|adf|muf|suf|rsf|dvf|rdf|pow|rpw|rmf|fml|fdv|frd|pol|abs|"
        "rnd|sqt|log|lgn|exp|sin|cos|tan|asn|acs|atn|urd|nrm|flt|fix|wfs|rfs|wfc|rfc|cmf|cnf")
MNEMONIC_RULES = [(re.compile(pattern), reason) for pattern, reason in [
    (r"blx", "BLX: ARMv5T"),
    (r"clz", "CLZ: ARMv5T"),
    (r"bkpt", "BKPT: ARMv5T"),
    (r"bxj", "BXJ: ARMv5TEJ"),
    (r"(ldr|str)d", "LDRD/STRD: ARMv5TE"),
    (r"pl[di]", "preload: ARMv5TE and later"),
    (r"q(d?add|d?sub|asx|sax)", "saturating arithmetic: ARMv5TE and later"),
    (r"smla[bt][bt]|smlaw[bt]|smlal[bt][bt]|smul[bt][bt]|smulw[bt]", "DSP multiply: ARMv5TE"),
    (r"(mcr|mrc|ldc|stc|cdp)2|mcrr|mrrc", "coprocessor (v5 forms): ARMv5T and later"),
    (r"(ldr|str)ex|clrex", "exclusive access: ARMv6"),
    (r"rev|sel|setend|cps|srs|rfe|pkh|[su]xt|[su]sat|umaal|smm|smu[as]d|sml[as]l?d|usada?8"
     r"|[su]h?(add|sub)(8|16)|[su]h?(asx|sax|addsubx|subaddx)|uq|sh|uh", "ARMv6 instruction"),
    (r"movw|movt|bfc|bfi|[su]bfx|mls|rbit|ldrs?ht|ldrsbt|strht|dmb|dsb|isb|[su]div|smc|hvc"
     r"|eret|yield|wfe|wfi|sev|cbn?z|it[te]{0,3}$|tb[bh]", "ARMv6T2/ARMv7 instruction"),
    (r"(ldc|stc|mcr|mrc|cdp)", "coprocessor access: none usable from user mode on ARM920T"),
    (_FPA, "FPA floating point: the ARM920T has no FPA"),
    (r"[fv]", "VFP/NEON: the ARM920T has none"),
    (r"w|cf", "iWMMXt/Maverick coprocessor: the ARM920T has none"),
]]

LINE = re.compile(r"^\s*([0-9a-f]+):\t([0-9a-f]{8}|[0-9a-f]{4} [0-9a-f]{4}|[0-9a-f]{4}) *\t(.*)$")
FUNCTION = re.compile(r"^([0-9a-f]+) <(.+)>:$")


def run(tool, *args):
    try:
        return subprocess.run([CROSS_PREFIX + tool] + list(args), check=True, text=True,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit("cannot run %s%s: %s" % (CROSS_PREFIX, tool, getattr(error, "stderr", "") or error))


def load_table(path):
    """{swi immediate: (name, first version)} for the table's calls and private calls."""
    calls = {}
    try:
        with open(path) as table:
            for number, line in enumerate(table, 1):
                fields = line.split("#", 1)[0].split()
                if not fields:
                    continue
                if len(fields) != 3:
                    sys.exit("%s:%d: expected NUMBER NAME FIRST_VERSION" % (path, number))
                value = int(fields[0], 0)
                calls[value if value >= OABI_BASE else OABI_BASE + value] = (fields[1], fields[2])
    except (OSError, ValueError) as error:
        sys.exit("cannot read the table %s: %s" % (path, error))
    return calls


def header_names():
    """{swi immediate: name} from the kernel headers, if they are installed."""
    try:
        with open(OABI_HEADER) as header:
            return dict((OABI_BASE + int(number), name) for name, number in re.findall(
                r"#define __NR_(\w+) \(__NR_SYSCALL_BASE \+ (\d+)\)", header.read()))
    except OSError:
        return {}


def instruction_fault(word, thumb, text):
    """Why ARMv4T cannot run this instruction, or None."""
    if text.startswith("@ <UNDEFINED>"):
        return "undefined instruction"
    mnemonic = text.split(None, 1)[0] if text else ""
    if thumb and " " in word and mnemonic != "bl":
        return "Thumb-2 32-bit encoding: ARMv6T2 and later"
    value = int(word.replace(" ", ""), 16)
    if not thumb and (value & 0x0FFFFF00) == 0x0320F000:
        return "hint (NOP, YIELD, WFE...): ARMv6K and later"
    if thumb and (value & 0xFF00) == 0xBF00:
        return "IT or hint: ARMv6T2 and later"
    if thumb and (value & 0xFC00) == 0x4400 and (value >> 8) & 3 != 3 and not value & 0xC0:
        return "hi-register operation between two low registers: ARMv6"
    base = mnemonic.split(".", 1)[0]
    for pattern, reason in MNEMONIC_RULES:
        if pattern.match(base):
            return reason
    if not thumb and value >> 28 == 0xF:  # whatever the rules above do not name (SB, ...)
        return "unconditional instruction space: ARMv5 and later"
    return None


def check_isa(args):
    calls = load_table(args.table)
    symbols = run("readelf", "-sW", args.binary)
    if not re.search(r" \$[at](\.\S*)?$", symbols, re.M):
        sys.exit("%s has no $a/$t mapping symbols: keep its symbol table, or data would be "
                 "read as code" % args.binary)
    faults, by_reason = [], collections.Counter()
    sites = collections.defaultdict(int)
    function, count = "?", 0
    for line in run("objdump", "-d", args.binary).splitlines():
        header = FUNCTION.match(line)
        if header:
            function = header.group(2)
            continue
        match = LINE.match(line)
        if not match or match.group(3).startswith("."):
            continue  # data ($d) shown as .word/.short/.byte
        address, word, text = match.groups()
        thumb = len(word) != 8
        text = text.strip().replace("\t", " ")
        count += 1
        reason = instruction_fault(word, thumb, text)
        mnemonic = text.split(None, 1)[0] if text else ""
        if reason is None and re.match(r"(svc|swi)", mnemonic):
            if thumb:
                reason = "system call from Thumb code (number in r7): EABI-style"
            else:
                number = int(word, 16) & 0xFFFFFF
                if number == 0:
                    reason = "EABI system call (swi 0, number in r7): 2.4 has only the old ABI"
                elif number not in calls:
                    reason = "system call %s: not on Linux 2.4.22 ARM" % (
                        "0x%06x" % number if number >= OABI_BASE else "with a bad immediate")
                sites[number] += 1
        if reason:
            faults.append("0x%08x <%s>  %s  -- %s" % (int(address, 16), function, text, reason))
            by_reason[reason] += 1
    if count == 0:
        sys.exit("objdump found no code in %s" % args.binary)
    print("%s: %d instructions, %d an ARMv4T core or Linux 2.4 cannot run"
          % (args.binary, count, len(faults)))
    for fault in faults:
        print(fault)
    print("system calls (swi immediate, name, first 2.4 version, sites):")
    names = header_names()
    names.update({0: "(EABI, r7)", PRIVATE_BASE + 5: "set_tls", PRIVATE_BASE + 6: "get_tls"})
    for number in sorted(sites):
        name, version = calls.get(number, (names.get(number, "?"), "missing"))
        print("  0x%06x  %-20s %-8s %d" % (number, name, version, sites[number]))
    if by_reason:
        print("summary:")
        for reason, times in by_reason.most_common():
            print("  %6d  %s" % (times, reason))
    return 1 if faults else 0


def check_elf(args):
    text = run("readelf", "-h", "-l", "-W", args.binary)

    def field(name):
        found = re.search(r"^\s*%s:\s*(.*)$" % re.escape(name), text, re.M)
        return found.group(1).strip() if found else ""

    problems = []
    if "ARM" not in field("Machine"):
        problems.append("not an ARM program (Machine: %s)" % field("Machine"))
    if field("Class") != "ELF32" or "little endian" not in field("Data"):
        problems.append("not 32-bit little-endian (%s, %s)" % (field("Class"), field("Data")))
    if not field("Type").startswith("EXEC"):
        problems.append("not a fixed-address executable (Type: %s); PIE or a library"
                        % field("Type"))
    flags_text = field("Flags")
    flags = int(flags_text.split(",")[0], 16) if flags_text else 0
    if flags >> 24:
        problems.append("EABI version %d in e_flags; the 2.4 kernel runs old-ABI programs "
                        "only (version 0)" % (flags >> 24))
    if flags & 0x8 and not flags >> 24:
        problems.append("EF_ARM_APCS_26 in e_flags: a 26-bit program, the ARM920T runs 32-bit")
    entry = int(field("Entry point address") or "0", 16)
    if entry & 3:
        problems.append("the entry point is %s" % ("Thumb code" if entry & 1 else "misaligned"))
    segments = re.findall(r"^\s+([A-Z_]+[A-Z0-9_+x]*)\s+0x", text, re.M)
    for kind, why in (("INTERP", "needs a program interpreter (dynamically linked)"),
                      ("DYNAMIC", "has a dynamic section (needs shared libraries or ld.so)"),
                      ("TLS", "has a TLS segment (2.4 ARM has no thread pointer)")):
        if kind in segments:
            problems.append("%s: %s" % (kind, why))
    print("%s: e_flags %s; OS/ABI %s; segments %s"
          % (args.binary, flags_text, field("OS/ABI"), " ".join(segments)))
    for problem in problems:
        print("FAIL: " + problem)
    return 1 if problems else 0


# qemu-arm 7.2 prints socketcall's sub-calls by name, upper case, except shutdown, which it
# prints like the direct call; the direct calls (281..) print in lower case. An ipc semctl
# prints as "semctl(" like the direct call. Lower-case names are taken as the direct
# calls, so such an ambiguity fails the check rather than hides a missing call.
SOCKETCALL_SUBCALLS = ("SOCKET BIND CONNECT LISTEN ACCEPT GETSOCKNAME GETPEERNAME SOCKETPAIR "
                       "SEND RECV SENDTO RECVFROM SETSOCKOPT GETSOCKOPT SENDMSG RECVMSG "
                       "ACCEPT4 RECVMMSG SENDMMSG").split()
# "PID name(" at a line start, or right after the ")" of a call whose result another
# thread's line cut off; "PID Unknown syscall N" for numbers qemu has no name for.
STRACE_CALL = re.compile(r"(?:^|(?<=\)))(\d+) (?:Unknown syscall (\d+)|([A-Za-z_]\w*)\()", re.M)


def check_strace(args):
    calls = load_table(args.table)
    by_name = dict((name, version) for name, version in calls.values())
    by_number = dict((number - OABI_BASE, entry) for number, entry in calls.items())
    try:
        with open(args.log, errors="replace") as log:
            text = log.read()
    except OSError as error:
        sys.exit("cannot read %s: %s" % (args.log, error))
    seen = collections.Counter()
    status = {}
    for _, number, name in STRACE_CALL.findall(text):
        if number:
            name, version = by_number.get(int(number), ("syscall-" + number, None))
        else:
            name = "socketcall" if name in SOCKETCALL_SUBCALLS else name
            version = by_name.get(name)
        seen[name] += 1
        status[name] = version or "missing"
    if not seen:
        sys.exit("no system calls in %s: is it a qemu-arm -strace log?" % args.log)
    missing = sorted(name for name in seen if status[name] == "missing")
    print("%s: %d calls, %d distinct (name, count, first 2.4 version or missing):"
          % (args.log, sum(seen.values()), len(seen)))
    for name, times in sorted(seen.items()):
        print("  %-20s %6d  %s" % (name, times, status[name]))
    signals = collections.Counter(re.findall(r"^--- (SIG\w+)", text, re.M))
    if signals:
        print("signals taken: " + ", ".join("%s %d" % item for item in sorted(signals.items())))
    if missing:
        print("FAIL: not on Linux 2.4.22 ARM: " + " ".join(missing))
    return 1 if missing else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    isa = commands.add_parser("isa", help="instructions and system calls of BINARY")
    isa.add_argument("binary")
    isa.add_argument("--table", default=DEFAULT_TABLE,
                     help="system-call table (default: the repository's 2.4 ARM table)")
    isa.set_defaults(check=check_isa)
    elf = commands.add_parser("elf", help="ELF header and program headers of BINARY")
    elf.add_argument("binary")
    elf.set_defaults(check=check_elf)
    strace = commands.add_parser("strace", help="system calls in a qemu-arm -strace LOG")
    strace.add_argument("table")
    strace.add_argument("log")
    strace.set_defaults(check=check_strace)
    args = parser.parse_args()
    try:
        return args.check(args)
    except SystemExit as error:
        if isinstance(error.code, str):
            print("error: " + error.code, file=sys.stderr)
            return 2
        raise


if __name__ == "__main__":
    sys.exit(main())
