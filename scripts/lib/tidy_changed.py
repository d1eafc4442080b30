"""Runs clang-tidy over the files of a compilation database that have changed since they were last found clean.

A file's findings depend on its own text, on the text of every header that it includes, on its compiler flags, on
the checks and on clang-tidy itself. All of these go into one digest; a file that clang-tidy passed leaves its
digest in a cache outside the checkout, so that the next run, in this checkout or in any other, skips it for as
long as none of them changes. Findings are not kept: a file with findings is checked again every time.

    tidy_changed.py BUILD_DIR ROOT JOBS PATTERN [clang-tidy options...]
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import threading
import time

TIDY = "clang-tidy-16"
PROGRESS_EVERY = 60  # seconds
# What clang-tidy says about itself on every file, besides its findings.
NOISE = re.compile(r"^(clang-tidy-16 |Suppressed \d+ warnings|Use -header-filter=|\d+ warnings? (and \d+ errors? )?generated)")


def cache_folder():
    folder = os.environ.get("KIVRA_TIDY_CACHE") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "kivra", "tidy")
    os.makedirs(folder, exist_ok=True)
    return folder


def arguments_of(entry):
    return entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])


def dependencies(entry):
    """The files that the preprocessor reads for the entry, or None if it cannot read them."""
    words, kept = list(arguments_of(entry)), []
    while words:
        word = words.pop(0)
        if word in ("-o", "-MT", "-MF", "-MQ"):
            words.pop(0)
        elif word not in ("-c", "-MD", "-MMD"):
            kept.append(word)
    result = subprocess.run(kept + ["-M", "-MF", "-"], cwd=entry["directory"], capture_output=True, text=True)
    if result.returncode != 0:
        return None
    text = result.stdout.replace("\\\n", " ")
    text = text.split(":", 1)[1] if ":" in text else ""
    names = re.findall(r"(?:\\ |[^\s])+", text)
    return sorted({os.path.normpath(os.path.join(entry["directory"], name.replace("\\ ", " "))) for name in names})


def file_digest(path, root):
    """Our own files by their text; the system's headers, which only a package changes, by size and time."""
    try:
        if path.startswith(root + os.sep):
            with open(path, "rb") as handle:
                return os.path.relpath(path, root) + " " + hashlib.sha256(handle.read()).hexdigest()
        status = os.stat(path)
        return f"{path} {status.st_size} {status.st_mtime_ns}"
    except OSError:
        return None


def digest(entry, root, common):
    files = dependencies(entry)
    if files is None:
        return None
    parts = [common, " ".join(arguments_of(entry)).replace(root, "@"), os.path.relpath(entry["file"], root)]
    for path in files:
        part = file_digest(path, root)
        if part is None:
            return None
        parts.append(part)
    return hashlib.sha256("\n".join(parts).encode()).hexdigest()


def main():
    build, root, jobs, pattern, options = sys.argv[1], os.path.realpath(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5:]
    entries = [entry for entry in json.load(open(os.path.join(build, "compile_commands.json")))
               if re.search(pattern, os.path.normpath(os.path.join(entry["directory"], entry["file"])))]
    for entry in entries:
        entry["file"] = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    version = subprocess.run([TIDY, "--version"], capture_output=True, text=True).stdout
    with open(os.path.join(root, ".clang-tidy"), "rb") as config:
        common = version + hashlib.sha256(config.read()).hexdigest() + " ".join(options)
    cache = cache_folder()

    # KIVRA_TIDY_JOBS_LATER=FILE:N: once FILE exists, N files may be checked at once in place of JOBS.
    later_file, _, later_jobs = os.environ.get("KIVRA_TIDY_JOBS_LATER", "").rpartition(":")
    later_jobs = int(later_jobs) if later_file and later_jobs.isdigit() else jobs
    slots = threading.Condition()
    running = 0

    def limit():
        return later_jobs if later_file and os.path.exists(later_file) else jobs

    def check(entry):
        nonlocal running
        with slots:
            while running >= limit():
                slots.wait(timeout=5)
            running += 1
        try:
            return check_now(entry)
        finally:
            with slots:
                running -= 1
                slots.notify_all()

    def check_now(entry):
        key = digest(entry, root, common)
        if key and os.path.exists(os.path.join(cache, key)):
            return entry, True, 0, ""
        result = subprocess.run([TIDY, "-p", build, "-quiet", *options, entry["file"]], capture_output=True, text=True)
        output = "\n".join(line for line in (result.stdout + result.stderr).splitlines() if not NOISE.match(line))
        if result.returncode == 0 and key:
            open(os.path.join(cache, key), "w").close()
        return entry, False, result.returncode, output

    failed = skipped = done_count = 0
    last_said = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(jobs, later_jobs)) as pool:
        for done in concurrent.futures.as_completed([pool.submit(check, entry) for entry in entries]):
            entry, cached, status, output = done.result()
            skipped += cached
            done_count += 1
            if status:
                failed += 1
                print(output.strip() or f"{os.path.relpath(entry['file'], root)}: clang-tidy failed ({status})", flush=True)
            # A cold run takes long: now and then it says how far it has got, which is what a watcher of its log sees.
            if time.monotonic() - last_said >= PROGRESS_EVERY and done_count < len(entries):
                last_said = time.monotonic()
                print(f"clang-tidy: {done_count} of {len(entries)} files done, {done_count - skipped} of them checked, "
                      f"{failed} with findings", flush=True)
    print(f"clang-tidy: {len(entries) - skipped} of {len(entries)} files checked, {skipped} unchanged since they "
          f"were found clean; {failed} with findings", flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
