// SPDX-FileCopyrightText: 2026 the HOARLIGHT developers
// SPDX-License-Identifier: MIT
/* A qemu TCG plugin (qemu-user 7.2, plugin API version 1) that counts the guest
 * instructions a program executes and attributes them to contexts, one line of counts per
 * frame. Built and driven by arm.py beside it (and, through console_board.py, board.py):
 *
 *     qemu-arm -plugin qemu_insn_count.so,map=MAP,out=OUT PROGRAM
 *
 * MAP names the program's code, one item a line, addresses in hex:
 *     range CONTEXT START END   code that is CONTEXT's own ("own", "probe"): [START, END)
 *     call CONTEXT ADDRESS      entry of a library function whose calls are CONTEXT
 *     frame ADDRESS             entry of the function that marks a frame's end
 * A block in a range sets its context. Entering a call's function sets the call's context
 * when the range's code called it directly (no other code ran since the range's last
 * block): a library's calls into itself, and those of untracked functions, stay with the
 * caller. Other code counts for the context it runs in, apart from a range's own code:
 * under a range's context C it is "C.called" (for our code: the compiler's helpers and the
 * library functions it calls that are not counted apart).
 * Until the first range's block runs, everything is "start".
 *
 * OUT gets a header line "frame" and the buckets' names, then, each time the frame address
 * executes, the frame's number and the instructions of each bucket since the previous
 * one; at exit a line "end" with those after the last. Counts are per translation block:
 * a block is counted whole when it starts, which is exact unless it faults part way.
 * The program must have one thread: the counters are not per virtual CPU. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The few declarations of qemu's stable plugin API that this plugin uses, as qemu 7.2's
 * qemu-plugin.h has them (Debian's qemu-user ships the loader but not the header). */
#define QEMU_PLUGIN_EXPORT __attribute__((visibility("default")))
typedef uint64_t qemu_plugin_id_t;
struct qemu_plugin_tb;
typedef struct qemu_info_t qemu_info_t; /* only passed through */
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS, QEMU_PLUGIN_CB_R_REGS, QEMU_PLUGIN_CB_RW_REGS };
enum qemu_plugin_op { QEMU_PLUGIN_INLINE_ADD_U64 };
typedef void (*qemu_plugin_udata_cb_t)(qemu_plugin_id_t id, void *userdata);
typedef void (*qemu_plugin_vcpu_simple_cb_t)(qemu_plugin_id_t id, unsigned int vcpu_index);
typedef void (*qemu_plugin_vcpu_udata_cb_t)(unsigned int vcpu_index, void *userdata);
typedef void (*qemu_plugin_vcpu_tb_trans_cb_t)(qemu_plugin_id_t id, struct qemu_plugin_tb *tb);
void qemu_plugin_register_vcpu_init_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_simple_cb_t cb);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, qemu_plugin_vcpu_tb_trans_cb_t cb);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb *tb, qemu_plugin_vcpu_udata_cb_t cb,
                                          enum qemu_plugin_cb_flags flags, void *userdata);
void qemu_plugin_register_vcpu_tb_exec_inline(struct qemu_plugin_tb *tb, enum qemu_plugin_op op, void *ptr,
                                              uint64_t imm);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, qemu_plugin_udata_cb_t cb, void *userdata);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb *tb);
uint64_t qemu_plugin_tb_vaddr(const struct qemu_plugin_tb *tb);
void qemu_plugin_outs(const char *string);

QEMU_PLUGIN_EXPORT int qemu_plugin_version = 1;

enum { MAX_CONTEXTS = 64, MAX_BUCKETS = 2 * MAX_CONTEXTS, START = 0 };

struct range {
    uint64_t start, end;
    int context;
};
struct entry {
    uint64_t address;
    int context;
};

/* Contexts by index; context c counts its blocks in bucket 2c and, for a range's context,
 * the other code run under it in bucket 2c + 1. */
static char *context_names[MAX_CONTEXTS];
static int is_range_context[MAX_CONTEXTS];
static int context_count;

static struct range *ranges;
static size_t range_count;
static struct entry *entries;
static size_t entry_count;
static uint64_t frame_address;
static int have_frame_address;

static FILE *out;
static unsigned vcpus;

/* The run's state: the current context, the blocks of other code since the last switch
 * (added inline by qemu), and the totals so far and at the last frame. */
static int current = START;
static uint64_t other_code, other_code_at_range_block;
static uint64_t counts[MAX_BUCKETS], at_last_frame[MAX_BUCKETS];
static long frames;

/* What a block with a callback does: set its context (a range's block, or an entry), mark
 * a frame, or both; and how many instructions it has. */
struct block {
    int kind; /* BLOCK_RANGE, BLOCK_ENTRY or BLOCK_PLAIN */
    int context;
    int frame;
    uint64_t insns;
};
enum { BLOCK_RANGE, BLOCK_ENTRY, BLOCK_PLAIN };

static void fail(const char *message, const char *detail)
{
    char line[1600];
    snprintf(line, sizeof line, "qemu_insn_count: %s%s\n", message, detail ? detail : "");
    qemu_plugin_outs(line);
}

static int context_of(const char *name, int range)
{
    int i;
    for (i = 0; i < context_count; ++i)
        if (!strcmp(context_names[i], name)) {
            is_range_context[i] |= range;
            return i;
        }
    if (context_count == MAX_CONTEXTS)
        return -1;
    context_names[context_count] = strdup(name);
    is_range_context[context_count] = range;
    return context_count++;
}

static int by_start(const void *a, const void *b)
{
    const struct range *x = a, *y = b;
    return x->start < y->start ? -1 : x->start > y->start;
}

static int read_map(const char *path)
{
    char line[1024], kind[16], name[256];
    unsigned long long a, b;
    size_t range_room = 0, entry_room = 0;
    FILE *map = fopen(path, "r");
    if (!map) {
        fail("cannot read the map ", path);
        return -1;
    }
    context_of("start", 0);
    while (fgets(line, sizeof line, map)) {
        if (sscanf(line, "%15s", kind) != 1 || kind[0] == '#')
            continue;
        if (!strcmp(kind, "range") && sscanf(line, "%*s %255s %llx %llx", name, &a, &b) == 3) {
            if (range_count == range_room) {
                range_room = range_room ? 2 * range_room : 256;
                ranges = realloc(ranges, range_room * sizeof *ranges);
            }
            ranges[range_count].start = a;
            ranges[range_count].end = b;
            if ((ranges[range_count++].context = context_of(name, 1)) < 0)
                break;
        } else if (!strcmp(kind, "call") && sscanf(line, "%*s %255s %llx", name, &a) == 2) {
            if (entry_count == entry_room) {
                entry_room = entry_room ? 2 * entry_room : 16;
                entries = realloc(entries, entry_room * sizeof *entries);
            }
            entries[entry_count].address = a;
            if ((entries[entry_count++].context = context_of(name, 0)) < 0)
                break;
        } else if (!strcmp(kind, "frame") && sscanf(line, "%*s %llx", &a) == 1) {
            frame_address = a;
            have_frame_address = 1;
        } else {
            fclose(map);
            fail("cannot read this line of the map: ", line);
            return -1;
        }
    }
    fclose(map);
    if (context_count == MAX_CONTEXTS) {
        fail("too many contexts in ", path);
        return -1;
    }
    qsort(ranges, range_count, sizeof *ranges, by_start);
    return 0;
}

static const struct range *range_at(uint64_t address)
{
    size_t low = 0, high = range_count;
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (address < ranges[middle].start)
            high = middle;
        else if (address >= ranges[middle].end)
            low = middle + 1;
        else
            return &ranges[middle];
    }
    return NULL;
}

static int other_bucket(int context)
{
    return is_range_context[context] ? 2 * context + 1 : 2 * context;
}

static void switch_to(int context)
{
    counts[other_bucket(current)] += other_code;
    other_code = 0;
    current = context;
}

static void write_counts(const char *label)
{
    int bucket;
    counts[other_bucket(current)] += other_code;
    other_code = 0;
    fputs(label, out);
    for (bucket = 0; bucket < 2 * context_count; ++bucket) {
        if (bucket % 2 && !is_range_context[bucket / 2])
            continue;
        fprintf(out, " %llu", (unsigned long long)(counts[bucket] - at_last_frame[bucket]));
        at_last_frame[bucket] = counts[bucket];
    }
    fputc('\n', out);
    fflush(out);
}

static void block_executed(unsigned int vcpu_index, void *userdata)
{
    const struct block *block = userdata;
    (void)vcpu_index;
    if (block->frame) {
        char label[32];
        snprintf(label, sizeof label, "%ld", ++frames);
        write_counts(label);
    }
    if (block->kind == BLOCK_PLAIN) {
        other_code += block->insns;
        return;
    }
    if (block->kind == BLOCK_RANGE) {
        if (current != block->context)
            switch_to(block->context);
        counts[2 * current] += block->insns;
        other_code_at_range_block = other_code;
        return;
    }
    if (is_range_context[current] && other_code == other_code_at_range_block)
        switch_to(block->context);
    counts[other_bucket(current)] += block->insns;
}

static void block_translated(qemu_plugin_id_t id, struct qemu_plugin_tb *tb)
{
    const uint64_t address = qemu_plugin_tb_vaddr(tb);
    const uint64_t insns = qemu_plugin_tb_n_insns(tb);
    const struct range *range = range_at(address);
    struct block *block;
    size_t i;
    (void)id;
    block = calloc(1, sizeof *block);
    block->insns = insns;
    block->frame = have_frame_address && address == frame_address;
    if (range) {
        block->kind = BLOCK_RANGE;
        block->context = range->context;
    } else {
        block->kind = BLOCK_ENTRY;
        block->context = -1;
        for (i = 0; i < entry_count; ++i)
            if (entries[i].address == address)
                block->context = entries[i].context;
    }
    if (block->kind == BLOCK_ENTRY && block->context < 0 && !block->frame) {
        /* Most blocks: counted inline for whatever context is current. */
        free(block);
        qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &other_code, insns);
        return;
    }
    if (block->kind == BLOCK_ENTRY && block->context < 0)
        block->kind = BLOCK_PLAIN; /* a frame mark outside every range and entry */
    qemu_plugin_register_vcpu_tb_exec_cb(tb, block_executed, QEMU_PLUGIN_CB_NO_REGS, block);
}

static void vcpu_started(qemu_plugin_id_t id, unsigned int vcpu_index)
{
    (void)id;
    (void)vcpu_index;
    if (++vcpus == 2)
        fail("the program started a second thread; its instructions are mixed into the counts", NULL);
}

static void exiting(qemu_plugin_id_t id, void *userdata)
{
    (void)id;
    (void)userdata;
    write_counts("end");
    fclose(out);
}

QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t *info, int argc, char **argv)
{
    const char *map = NULL, *out_path = NULL;
    int i, bucket;
    (void)info;
    for (i = 0; i < argc; ++i) {
        if (!strncmp(argv[i], "map=", 4))
            map = argv[i] + 4;
        else if (!strncmp(argv[i], "out=", 4))
            out_path = argv[i] + 4;
        else {
            fail("unknown argument ", argv[i]);
            return -1;
        }
    }
    if (!map || !out_path) {
        fail("wants map=FILE and out=FILE", NULL);
        return -1;
    }
    if (read_map(map) != 0)
        return -1;
    if (!(out = fopen(out_path, "w"))) {
        fail("cannot write ", out_path);
        return -1;
    }
    fputs("frame", out);
    for (bucket = 0; bucket < 2 * context_count; ++bucket)
        if (bucket % 2 == 0)
            fprintf(out, " %s", context_names[bucket / 2]);
        else if (is_range_context[bucket / 2])
            fprintf(out, " %s.called", context_names[bucket / 2]);
    fputc('\n', out);
    qemu_plugin_register_vcpu_init_cb(id, vcpu_started);
    qemu_plugin_register_vcpu_tb_trans_cb(id, block_translated);
    qemu_plugin_register_atexit_cb(id, exiting, NULL);
    return 0;
}
