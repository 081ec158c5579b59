#!/usr/bin/env python3
"""powercut: what a power cut or a kill can leave of the game's saves.

Plays a scripted session (lumeno --script) on a fresh home folder under
strace, records every file operation under it, and from them builds each
state of the disk that a crash could leave:

  strict   file data durable only up to its last fsync, a create, rename,
           unlink or mkdir only once its folder is fsynced;
  folders  the same, but a folder counts as made the moment it is made;
  partial  strict, plus any one change to a folder not yet fsynced (a rename,
           a create, an unlink) that the disk happened to keep anyway;
  kill     the process killed: everything it did so far, nothing more.

The game is started on every distinct state and must start cleanly (nothing
kept aside, nothing unreadable); every save it then holds must be one the
game wrote whole, no older than the newest it had acknowledged (renamed and
its folder fsynced, or named in a journal made durable), and the files of one
group of saves (one journal) all from before the group or all from after.

  powercut.py --lumeno BIN --save-tool lumeno-save --pack PACK --session FILE.lms [--keep DIR]

Prints the state counts per model and exits 1 when any state fails.
"""

import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

CALL = re.compile(r"^(\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+)(?:<([^>]*)>)?")
HEX = re.compile(r"\\x([0-9a-f]{2})")
JOURNAL = "lumeno.journal"
DATA = "home/.local/share/lumeno"  # the data folder, below the recorded root
TRACED = ("openat,open,creat,write,pwrite64,fsync,fdatasync,rename,renameat,renameat2,"
          "unlink,unlinkat,mkdir,mkdirat,rmdir,ftruncate")


def unhex(text):
    return bytes(int(h, 16) for h in HEX.findall(text))


def split_args(text):
    # Every string and path is in \x form, so no comma hides inside one.
    return [a.strip() for a in text.split(", ")] if text else []


def arg_path(arg):
    """The path of a descriptor argument ("3<...>", "AT_FDCWD<...>")."""
    at = arg.find("<")
    return unhex(arg[at:]).decode("utf-8", "replace") if at >= 0 else None


def arg_string(arg):
    return unhex(arg).decode("utf-8", "replace") if arg.startswith('"') else None


class Disk:
    """The volatile and the durable view of the recorded tree, by path."""

    def __init__(self, root):
        self.root = root
        self.files = {}  # inode -> [volatile bytes, durable bytes]
        self.dirs = {}  # path -> [volatile entries, durable entries]
        self.next_inode = 0
        self.fds = {}  # descriptor -> ("f", inode) or ("d", path)
        # What was there before the session is durable.
        for path, subdirs, names in os.walk(root):
            self.dirs[path] = [{}, {}]
            for name in subdirs:
                for side in (0, 1):
                    self.dirs[path][side][name] = ("d", os.path.join(path, name))
            for name in names:
                with open(os.path.join(path, name), "rb") as f:
                    ino = self.inode(f.read())
                for side in (0, 1):
                    self.dirs[path][side][name] = ("f", ino)

    def inode(self, data=b""):
        self.next_inode += 1
        self.files[self.next_inode] = [data, data]
        return self.next_inode

    def entry(self, path):
        parent, name = os.path.split(path)
        d = self.dirs.get(parent)
        return (d, name) if d else (None, name)

    def pending_changes(self):
        """(folder, name) of each folder entry the disk may or may not have kept."""
        for path, (volatile, durable) in self.dirs.items():
            for name in set(volatile) | set(durable):
                if volatile.get(name) != durable.get(name):
                    yield path, name

    def snapshot_with(self, folder, name):
        """The strict state with one more folder change kept."""
        d = self.dirs[folder]
        saved = d[1].get(name)
        if name in d[0]:
            d[1][name] = d[0][name]
        else:
            d[1].pop(name, None)
        try:
            return self.snapshot(True, False)
        finally:
            if saved is None:
                d[1].pop(name, None)
            else:
                d[1][name] = saved

    def snapshot(self, durable, folders_durable):
        """{relative path: bytes or None for a folder} as a crash would leave it."""
        out = {}
        side = 1 if durable else 0

        def walk(path, rel):
            for name, (kind, target) in sorted(self.dirs[path][side].items()):
                sub = rel + "/" + name if rel else name
                if kind == "f":
                    out[sub] = self.files[target][side]
                elif target in self.dirs:
                    out[sub] = None
                    walk(target, sub)

        if durable and folders_durable:
            # Folders count as made at once: their entries are durable in their parents.
            saved = {p: dict(d[1]) for p, d in self.dirs.items()}
            for p, d in self.dirs.items():
                for name, (kind, target) in d[0].items():
                    if kind == "d":
                        d[1][name] = (kind, target)
            walk(self.root, "")
            for p, entries in saved.items():
                self.dirs[p][1] = entries
        else:
            walk(self.root, "")
        return out


def record(args, root):
    trace = os.path.join(root, "..", "trace.txt")
    os.makedirs(os.path.join(root, "home"))
    cmd = ["strace", "-f", "-qq", "-y", "-xx", "-s", "4194304", "-e", "trace=" + TRACED, "-o", trace,
           args.lumeno, "--pack", args.pack, "--data-dir", os.path.join(root, DATA), "--script", args.session]
    run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("powercut: the session failed:\n" + run.stdout + run.stderr)
    with open(trace, encoding="ascii", errors="replace") as f:
        return f.read().splitlines()


def replay(lines, root):
    """Yields (disk, event) after each operation under root; event names acknowledgements."""
    disk = Disk(root)
    inside = lambda p: p is not None and (p == root or p.startswith(root + "/"))

    def resolve(dirarg, name):
        if name.startswith("/"):
            return os.path.normpath(name)
        return os.path.normpath(os.path.join(arg_path(dirarg) or "/", name))

    for line in lines:
        m = CALL.match(line)
        if not m or int(m.group(4)) < 0:
            continue
        call, a, result = m.group(2), split_args(m.group(3)), int(m.group(4))
        event = None
        if call in ("openat", "open", "creat"):
            if call == "openat":
                path, flags = resolve(a[0], arg_string(a[1])), a[2]
            else:
                path, flags = os.path.normpath(arg_string(a[0])), a[1] if call == "open" else "O_CREAT|O_TRUNC"
            if not inside(path):
                continue
            if path in disk.dirs:
                disk.fds[result] = ("d", path)
                continue
            d, name = disk.entry(path)
            if d is None:
                continue
            if name not in d[0]:
                if "O_CREAT" not in flags:
                    continue
                d[0][name] = ("f", disk.inode())
            kind, ino = d[0][name]
            if kind == "d":
                disk.fds[result] = ("d", ino)
                continue
            if "O_TRUNC" in flags:
                disk.files[ino][0] = b""
            disk.fds[result] = ("f", ino)
        elif call in ("write", "pwrite64"):
            fd = int(a[0].split("<")[0])
            if not inside(arg_path(a[0])) or disk.fds.get(fd, ("",))[0] != "f":
                continue
            data = unhex(a[1])[:result]
            ino = disk.fds[fd][1]
            if call == "pwrite64":
                off = int(a[3])
                old = disk.files[ino][0]
                disk.files[ino][0] = old[:off].ljust(off, b"\0") + data + old[off + len(data):]
            else:
                disk.files[ino][0] += data
        elif call in ("fsync", "fdatasync"):
            fd = int(a[0].split("<")[0])
            if not inside(arg_path(a[0])) or fd not in disk.fds:
                continue
            kind, target = disk.fds[fd]
            if kind == "f":
                disk.files[target][1] = disk.files[target][0]
            else:
                disk.dirs[target][1] = dict(disk.dirs[target][0])
                event = ("flushed", target)
        elif call in ("rename", "renameat", "renameat2"):
            if call == "rename":
                old, new = os.path.normpath(arg_string(a[0])), os.path.normpath(arg_string(a[1]))
            else:
                old, new = resolve(a[0], arg_string(a[1])), resolve(a[2], arg_string(a[3]))
            if not inside(old):
                continue
            (od, on), (nd, nn) = disk.entry(old), disk.entry(new)
            nd[0][nn] = od[0].pop(on)
            event = ("renamed", new, nd[0][nn])
        elif call in ("unlink", "unlinkat", "rmdir"):
            path = os.path.normpath(arg_string(a[0])) if call != "unlinkat" else resolve(a[0], arg_string(a[1]))
            if not inside(path):
                continue
            d, name = disk.entry(path)
            if d is not None:
                d[0].pop(name, None)
                event = ("removed", path)
        elif call in ("mkdir", "mkdirat"):
            path = os.path.normpath(arg_string(a[0])) if call == "mkdir" else resolve(a[0], arg_string(a[1]))
            if not inside(path):
                continue
            d, name = disk.entry(path)
            if d is not None:
                d[0][name] = ("d", path)
                disk.dirs[path] = [{}, {}]
        else:
            continue
        yield disk, event


def decode_journal(data):
    """[(name, bytes)] of a whole journal, or None."""
    head = b"lumeno journal 1\n"
    end = data.rfind(b"end ")
    if not data.startswith(head) or end < 0:
        return None
    files, pos = [], len(head)
    while pos < end:
        nl = data.index(b"\n", pos)
        name = data[pos:nl].decode()
        nl2 = data.index(b"\n", nl + 1)
        size = int(data[nl + 1:nl2])
        files.append((name, data[nl2 + 1:nl2 + 1 + size]))
        pos = nl2 + 1 + size + 1
    return files


def analyse(lines, root):
    """The crash states of each model, with what was acknowledged at each."""
    data_dir = os.path.join(root, DATA)
    versions = {}  # save name -> every content renamed onto it, in order
    groups = []  # [{name: index of its version in the group}]
    for disk, event in replay(lines, root):
        if event and event[0] == "renamed" and os.path.dirname(event[1]) == data_dir:
            name = os.path.basename(event[1])
            if name != JOURNAL and event[2][0] == "f":
                versions.setdefault(name, []).append(disk.files[event[2][1]][0])
    states = {"strict": {}, "folders": {}, "partial": {}, "kill": {}}
    ack = {}
    pending = {}  # name -> index renamed, not yet flushed
    seen = {name: 0 for name in versions}  # versions renamed so far
    journal_files = None
    open_group = None
    for disk, event in replay(lines, root):
        if event and event[0] == "renamed" and os.path.dirname(event[1]) == data_dir:
            name = os.path.basename(event[1])
            if name == JOURNAL:
                journal_files = decode_journal(disk.files[event[2][1]][0])
                open_group = {}
                for jname, content in journal_files or []:
                    later = versions.get(jname, [])
                    idx = next((i for i in range(seen.get(jname, 0), len(later)) if later[i] == content), None)
                    if idx is not None:
                        open_group[jname] = idx
                groups.append(open_group)
            elif name in versions:
                pending[name] = seen[name]
                seen[name] += 1
        if event and event[0] == "flushed" and event[1] == data_dir:
            for name, idx in pending.items():
                ack[name] = max(ack.get(name, -1), idx)
            pending.clear()
            if open_group is not None and disk.dirs[data_dir][1].get(JOURNAL):
                for name, idx in open_group.items():
                    ack[name] = max(ack.get(name, -1), idx)
                open_group = None
        def keep(model, snap):
            key = hashlib.sha256(repr(sorted(snap.items())).encode() + repr(sorted(ack.items())).encode()).hexdigest()
            states[model].setdefault(key, (snap, dict(ack)))

        for model, durable, folders in (("strict", True, False), ("folders", True, True), ("kill", False, False)):
            keep(model, disk.snapshot(durable, folders))
        for folder, name in list(disk.pending_changes()):
            keep("partial", disk.snapshot_with(folder, name))
    return versions, groups, states


def check_state(args, snap, ack, versions, groups, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    for rel, content in sorted(snap.items()):
        path = os.path.join(work, rel)
        if content is None:
            os.makedirs(path, exist_ok=True)
        else:
            with open(path, "wb") as f:
                f.write(content)
    data_dir = os.path.join(work, DATA)
    start = os.path.join(work, "..", "start.lms")
    with open(start, "w") as f:
        f.write("start\nwait 3.5\n")
    run = subprocess.run([args.lumeno, "--pack", args.pack, "--data-dir", data_dir, "--script", start],
                         capture_output=True, text=True)
    problems = []
    if run.returncode != 0:
        problems.append("start-up failed: " + (run.stdout + run.stderr).strip())
    for word in ("kept aside", "cannot be read", "left alone", "cannot save", "cannot finish"):
        if word in run.stderr:
            problems.append("start-up said: " + run.stderr.strip())
            break
    found = {}
    for name, known in versions.items():
        path = os.path.join(data_dir, name)
        if not os.path.exists(path):
            if name in ack:
                problems.append(name + " lost (acknowledged version %d)" % ack[name])
            continue
        with open(path, "rb") as f:
            content = f.read()
        where = [i for i, v in enumerate(known) if v == content]
        found[name] = where
        if not where and name in ack:
            problems.append(name + " holds bytes the game never wrote whole")
        elif name in ack and max(where) < ack[name]:
            problems.append("%s went back from version %d to %d" % (name, ack[name], max(where)))
    # The session starts on a fresh folder and never opens the quest panel, so
    # each language's quest counter has counted every level passed: one behind
    # the level. Ahead, a level was counted without its progress (its prize
    # unpaid); behind, a prize was paid that the counter will pay again.
    store = {}
    try:
        with open(os.path.join(data_dir, "preferences.store"), encoding="utf-8") as f:
            for row in f.read().splitlines()[1:]:
                kind, key, value = row.split("\t")
                store[key] = value
    except FileNotFoundError:
        pass
    for save, counter in (("FileDataPortugues.dat", "valorBr"), ("FileDataEnglish.dat", "valorEua")):
        path = os.path.join(data_dir, save)
        if not os.path.exists(path):
            continue
        shown = subprocess.run([args.save_tool, "show", path], capture_output=True, text=True)
        if shown.returncode != 0:
            problems.append(save + " does not decode: " + shown.stderr.strip())
            continue
        level = json.loads(shown.stdout)["level"]
        count = int(store.get(counter, "0"))
        if count != level - 1:
            problems.append("%s: level %d with the quest counter at %d" % (save, level, count))
    for g in groups:
        after = [n for n, i in g.items() if found.get(n) and min(found[n]) >= i]
        before = [n for n, i in g.items() if n in found and found[n] and max(found[n]) < i]
        if after and before:
            problems.append("a group of saves landed in part: %s new, %s old" % (after, before))
    return problems


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--lumeno", required=True)
    p.add_argument("--pack", required=True)
    p.add_argument("--save-tool", required=True, help="lumeno-save, to read the progress saves")
    p.add_argument("--session", required=True)
    p.add_argument("--keep", help="keep the recording and the first failing state here")
    args = p.parse_args()
    base = tempfile.mkdtemp(prefix="powercut-") if not args.keep else args.keep
    os.makedirs(base, exist_ok=True)
    root = os.path.realpath(os.path.join(base, "root"))
    shutil.rmtree(root, ignore_errors=True)
    lines = record(args, root)
    versions, groups, states = analyse(lines, root)
    failed = 0
    for model, found in states.items():
        bad = 0
        for snap, ack in found.values():
            problems = check_state(args, snap, ack, versions, groups, os.path.join(base, "state"))
            if problems:
                bad += 1
                if bad <= 3:
                    print("powercut: %s state failed:\n  %s" % (model, "\n  ".join(problems)))
        print("powercut: %-7s %5d states, %d lost" % (model, len(found), bad))
        failed += bad
    print("powercut: %d saves written in %d files, %d groups" %
          (sum(len(v) for v in versions.values()), len(versions), len(groups)))
    if not args.keep:
        shutil.rmtree(base, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
