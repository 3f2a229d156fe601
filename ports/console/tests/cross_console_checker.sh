#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
# SPDX-License-Identifier: MIT
# lib/arm_console_check.py finds what an ARMv4T core under Linux 2.4 cannot run: the
# ARMv5TE build and hand-made programs with one later instruction or call each must fail,
# a tiny old-ABI ARMv4T program must pass and run under qemu-arm on an ARMv4T core.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../tests/system/lib/cross.sh"
check() { python3 "$here/lib/arm_console_check.py" "$@"; }
table=$repo_root/ports/console/linux-2.4-arm-syscalls.txt

work=$(mktemp -d)
cleanup_steps+=("rm -rf '$work'")
cd "$work"

# assemble SOURCE NAME AS_FLAGS... [-- LD_FLAGS...]: NAME from SOURCE.s, old ABI unless
# AS_FLAGS say otherwise.
assemble() {
  local source=$1 name=$2 as_flags=() ld_flags=()
  shift 2
  while [ $# -gt 0 ] && [ "$1" != -- ]; do as_flags+=("$1"); shift; done
  [ $# -gt 0 ] && shift && ld_flags=("$@")
  arm-linux-gnueabi-as -meabi=gnu "${as_flags[@]}" -o "$name.o" "$source.s" ||
    fail "could not assemble $name"
  arm-linux-gnueabi-ld --no-warn-rwx-segments "${ld_flags[@]}" -o "$name" "$name.o" ||
    fail "could not link $name"
}

# expect_status WANT WHAT COMMAND...: runs a check, keeping its report in $out.
expect_status() {
  local want=$1 what=$2 status=0
  shift 2
  "$@" >"$work/out" 2>&1 || status=$?
  out=$(cat "$work/out")
  [ "$status" = "$want" ] || fail "$what: exit status $status, wanted $want:
$out"
}

# ok writes "ok" through the old ABI, maps a page with the old mmap (qemu prints it oddly)
# and exits; LATE swaps the exit for three calls Linux 2.6 brought; TLS adds a TLS block;
# THUMB starts in Thumb code.
cat >ok.s <<'EOF'
	.text
	.arm
	.global	_start
	.type	_start, %function
.ifdef THUMB
	.thumb
	.thumb_func
_start:
	bx	pc
	nop
	.arm
.else
_start:
.endif
	mov	r0, #1
	adr	r1, message
	mov	r2, #3
	swi	0x900004		@ write
	adr	r0, mmap_arguments
	swi	0x90005a		@ old mmap: r0 points at the six arguments
	mov	r0, #0
.ifdef LATE
	swi	0x900100		@ set_tid_address
	mov	r0, #0
	adr	r1, message
	swi	0x900107		@ clock_gettime
	mov	r0, #0
	swi	0x9000f8		@ exit_group
.else
	swi	0x900001		@ exit
.endif
message:
	.ascii	"ok\n"
	.align	2
mmap_arguments:
	.word	0, 4096, 3, 0x22, -1, 0
.ifdef TLS
	.section .tbss, "awT", %nobits
	.word	0
.endif
EOF
assemble ok ok -march=armv4t
assemble ok late -march=armv4t --defsym LATE=1
assemble ok eabi5 -march=armv4t -meabi=5
assemble ok tls -march=armv4t --defsym TLS=1
assemble ok pie -march=armv4t -- -pie
assemble ok thumb -march=armv4t --defsym THUMB=1
arm-linux-gnueabi-strip -o stripped ok

expect_status 0 "isa on the ARMv4T program" check isa ok
grep -q '^  0x900004  write ' <<<"$out" || fail "isa did not list write: $out"
expect_status 0 "elf on the ARMv4T program" check elf ok
[ "$(qemu-arm -cpu ti925t ./ok)" = ok ] || fail "the ARMv4T program did not print ok under qemu-arm"
qemu-arm -cpu ti925t -strace -D ok.log ./ok >/dev/null
expect_status 0 "strace on the ARMv4T program's log" check strace "$table" ok.log
for call in write mmap exit; do
  grep -qE "^  $call +1  2\.4\.0$" <<<"$out" || fail "strace did not list $call: $out"
done

expect_status 1 "isa on the program with 2.6 calls" check isa late
for number in 900100 900107 9000f8; do  # set_tid_address, clock_gettime, exit_group
  grep -q -- "-- system call 0x$number: not on" <<<"$out" || fail "isa missed swi 0x$number: $out"
done
qemu-arm -cpu ti925t -strace -D late.log ./late >/dev/null
expect_status 1 "strace on the log with 2.6 calls" check strace "$table" late.log
grep -qx 'FAIL: not on Linux 2.4.22 ARM: clock_gettime exit_group set_tid_address' <<<"$out" ||
  fail "strace did not report the 2.6 calls: $out"

while read -r name want; do
  expect_status 1 "elf on the $name program" check elf "$name"
  grep -q "^FAIL: $want" <<<"$out" || fail "elf on $name: no '$want': $out"
done <<'EOF'
eabi5 EABI version 5
tls TLS:
pie not a fixed-address executable
pie DYNAMIC:
thumb the entry point is Thumb code
EOF
expect_status 2 "isa without a symbol table" check isa stripped
expect_status 2 "strace on an empty log" check strace "$table" /dev/null

# One function per kind of instruction ARMv4T lacks (thumb: marks Thumb code), then ARMv4T
# code in both states, with a later instruction's bits as data in its literal pool.
cases='v5t_blx          blx r3
v5t_clz          clz r0, r1
v5t_bkpt         bkpt #0
v5te_ldrd        ldrd r0, r1, [r2]
v5te_strd        strdeq r0, r1, [r2]
v5te_pld         pld [r0]
v5te_qadd        qadd r0, r1, r2
v5te_smulbb      smulbb r0, r1, r2
v5te_smlalbt     smlalbt r0, r1, r2, r3
v5te_mcrr        mcrr p15, 0, r0, r1, c2
v6_rev           rev r0, r1
v6_uxtb          uxtb r0, r1
v6_ldrex         ldrex r0, [r1]
v6_uadd8         uadd8 r0, r1, r2
v6k_nop_hint     .inst 0xe320f000
v6t2_movw        movw r0, #1
v7_dmb           dmb ish
v8_sb            .inst 0xf57ff070
cp15_tls_read    mrc p15, 0, r0, c13, c0, 3
fpa_load         .inst 0xed900100
vfp_add          vadd.f32 s0, s1, s2
neon_add         vadd.i8 d0, d1, d2
undefined_word   .inst 0xe6000010
eabi_swi         svc 0
futex_swi        svc 0x9000f0
set_tls_swi      svc 0x9f0005
thumb:t2_add_w   add.w r0, r1, r2
thumb:t_cbz      cbz r0, .+4
thumb:t_mov_low  .inst.n 0x4608
thumb:t_nop_hint .inst.n 0xbf00
thumb:t_svc      svc 0'
{
  printf '\t.syntax unified\n\t.arch armv7-a\n\t.fpu neon\n\t.text\n\t.global _start\n'
  while read -r name instruction; do
    case $name in
      thumb:*) name=${name#thumb:}; printf '\t.thumb\n\t.thumb_func\n' ;;
      *) printf '\t.arm\n' ;;
    esac
    printf '\t.type %s, %%function\n%s:\n\t%s\n\tbx lr\n' "$name" "$name" "$instruction"
  done <<<"$cases"
  cat <<'EOF'
	.arch	armv4t
	.fpu	softvfp
	.arm
	.type	_start, %function
_start:
	mov	r0, r0
	smlal	r0, r1, r2, r3
	umull	r0, r1, r2, r3
	ldrh	r0, [r1]
	ldrsb	r0, [r1]
	strbt	r0, [r1]
	swp	r0, r1, [r2]
	mrs	r0, cpsr
	ldr	r0, =0xe16f0f11		@ clz r0, r1 as data
	swi	0x9f0002		@ cacheflush
	swi	0x900004
	bx	lr
	.ltorg
	.thumb
	.thumb_func
	.type	v4t_thumb, %function
v4t_thumb:
	adds	r0, r1
	mov	r8, r8
	bl	v4t_thumb
	bx	lr
EOF
} >newer.s
assemble newer newer
expect_status 1 "isa on the program with later instructions" check isa newer
while read -r name _; do
  grep -q "^0x[0-9a-f]* <${name#thumb:}>  " <<<"$out" || fail "isa missed ${name#thumb:}: $out"
done <<<"$cases"
grep -qE '^0x[0-9a-f]* <(_start|v4t_thumb)>  ' <<<"$out" && fail "isa reported ARMv4T code: $out"

# The strace parser on qemu's odd forms: calls qemu has no name for, socketcall's
# upper-case sub-calls, and a call cut off by another thread's line.
cat >forms.log <<'EOF'
100 write(1,0x1006c,3) = 3
100 Unknown syscall 7
100 SOCKET(PF_UNIX,SOCK_STREAM,IPPROTO_IP) = 4
--- SIGUSR1 {si_signo=SIGUSR1, si_code=SI_USER, si_pid=100, si_uid=0} ---
100 read(3,0x10194,4)100 futex(0x2000,FUTEX_WAIT,0,NULL) = 0
 = 4
100 Unknown syscall 17
100 exit(0)
EOF
expect_status 1 "strace on qemu's odd forms" check strace "$table" forms.log
grep -qx 'FAIL: not on Linux 2.4.22 ARM: futex syscall-17' <<<"$out" ||
  fail "strace misread qemu's forms: $out"
for call in write waitpid socketcall read exit; do
  grep -qE "^  $call +1  2\.4\.0$" <<<"$out" || fail "strace did not count $call: $out"
done

# The ARMv5TE EABI build: later instructions, EABI system calls and an EABI header.
demo=$build/cross/armv5te/demo/demo-handheld
if [ ! -x "$demo" ]; then
  build_port armv5te "$build" "$build/arm-console-check-build.log"
fi
expect_status 1 "isa on the ARMv5TE build" check isa "$demo"
for kind in 'BLX: ARMv5T' 'CLZ: ARMv5T' 'LDRD/STRD: ARMv5TE' 'EABI system call'; do
  grep -q -- "-- $kind" <<<"$out" || fail "isa found no '$kind' in the ARMv5TE build"
done
expect_status 1 "elf on the ARMv5TE build" check elf "$demo"
grep -q '^FAIL: EABI version 5' <<<"$out" || fail "elf did not report the EABI header: $out"
echo "arm_console_check: the ARMv4T program passes; later instructions, calls and headers are caught"
