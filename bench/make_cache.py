#!/usr/bin/env python3
"""Makes a seeded, IE-like cache tree for the benchmark.

The tree looks like a Content.IE5 folder: folders of eight random upper-case
letters and digits holding about 500 files each, a desktop.ini in every folder,
an index.dat at the root, names such as logo_3fa2[1].jpg, the media and picture
types the program extracts mixed with pages, scripts, styles and files without
an extension, sizes around 4 KiB with a few 1-5 MiB media files, and some bare
names that repeat in several folders.

The same seed and file count always give the same tree. A stamp file beside the
tree (ROOT.stamp) records both with the generator's version, so an existing tree
is reused while they match. Hidden and system attributes live on the Windows
side: the benchmark driver sets them on the desktop.ini files.
"""

import argparse
import math
import os
import random
import shutil
import string
import sys

GENERATOR_VERSION = 1
FILES_PER_FOLDER = 500

# Extension and weight. Upper-case variants stand for the names some servers send.
TYPE_WEIGHTS = [
    ("jpg", 22), ("JPG", 2), ("gif", 16), ("png", 10), ("ico", 2), ("bmp", 1),
    ("swf", 3), ("flv", 2), ("mpg", 0.5), ("rm", 0.4), ("rmvb", 0.4), ("wmv", 0.6),
    ("avi", 0.4), ("mp3", 1.2), ("wav", 0.4), ("wma", 0.5),
    ("webp", 2),
    ("htm", 10), ("js", 10), ("css", 5), ("", 5),
]
MEDIA = {"swf", "flv", "mpg", "rm", "rmvb", "wmv", "avi", "mp3", "wav", "wma"}

STEMS = [
    "logo", "banner", "photo", "thumb", "icon", "bg", "btn", "ad", "video", "clip", "song", "pixel",
    "main", "jquery", "style", "common", "index", "news", "img", "pic", "header", "footer", "sprite",
    "avatar", "player", "intro", "slide", "nav", "arrow", "top", "search", "getimage", "show", "list",
    "detail", "default", "home", "share", "count", "stat", "tracker", "flash", "music", "movie",
]

# Bare names many sites share: they turn up in several folders of one cache.
SHARED_NAMES = [
    "favicon[1].ico", "spacer[1].gif", "blank[1].gif", "pixel[1].gif", "1x1[1].gif", "logo[1].png",
    "logo[1].gif", "loading[1].gif", "close[1].png", "arrow[1].gif", "bg[1].jpg", "top[1].jpg",
    "jquery.min[1].js", "common[1].js", "style[1].css", "main[1].css", "index[1].htm", "default[1].htm",
    "player[1].swf", "ad[1].swf", "intro[1].flv", "bgm[1].mp3", "click[1].wav", "s[1].gif",
    "b[1].gif", "dot[1].gif", "line[1].gif", "icon[1].png", "btn[1].gif", "counter[1]",
]
SHARED_CHANCE = 0.15  # per folder and shared name

DESKTOP_INI = b"[.ShellClassInfo]\r\nUICLSID={7BD29E00-76C1-11CF-9DD0-00A0C9034933}\r\n"


def folder_names(rng, count):
    alphabet = string.ascii_uppercase + string.digits
    names = set()
    while len(names) < count:
        names.add("".join(rng.choice(alphabet) for _ in range(8)))
    return sorted(names)


def small_size(rng):
    # Lognormal around 4 KiB: most files are a few KiB, a tail reaches hundreds.
    return max(43, min(2 * 1024 * 1024, int(rng.lognormvariate(math.log(4096), 1.0))))


def unique_name(rng, taken, extension):
    while True:
        stem = rng.choice(STEMS)
        copy = 1 if rng.random() < 0.9 else rng.randint(2, 4)
        name = "%s_%04x[%d]" % (stem, rng.getrandbits(16), copy)
        if extension:
            name += "." + extension
        if name.lower() not in taken:
            taken.add(name.lower())
            return name


def generate(root, files, seed):
    rng = random.Random(seed)
    folders = max(1, math.ceil(files / FILES_PER_FOLDER))
    names = folder_names(rng, folders)
    # desktop.ini in the root and every folder, and index.dat: the rest are cache files.
    cache_files = files - folders - 2
    if cache_files < folders:
        sys.exit("too few files for %d folders" % folders)
    per_folder = [cache_files // folders + (1 if i < cache_files % folders else 0) for i in range(folders)]
    extensions = [e for e, _ in TYPE_WEIGHTS]
    weights = [w for _, w in TYPE_WEIGHTS]
    payload = rng.randbytes(5 * 1024 * 1024 + 4096)

    os.makedirs(root)
    with open(os.path.join(root, "desktop.ini"), "wb") as f:
        f.write(DESKTOP_INI)
    with open(os.path.join(root, "index.dat"), "wb") as f:
        f.write(b"Client UrlCache MMF Ver 5.2\0")
        f.write(bytes(16384 + 128 * files))

    plan = []  # (folder, name, size)
    for folder, count in zip(names, per_folder):
        taken = {"desktop.ini"}
        chosen = []
        for shared in SHARED_NAMES:
            if len(chosen) < count and rng.random() < SHARED_CHANCE:
                taken.add(shared.lower())
                chosen.append(shared)
        while len(chosen) < count:
            chosen.append(unique_name(rng, taken, rng.choices(extensions, weights)[0]))
        for name in chosen:
            plan.append((folder, name, small_size(rng)))

    # A few large media files: about one in a thousand, at least two.
    media = [i for i, (_, name, _) in enumerate(plan) if name.rsplit(".", 1)[-1].lower() in MEDIA and "." in name]
    for i in rng.sample(media, min(len(media), max(2, files // 1000))):
        folder, name, _ = plan[i]
        plan[i] = (folder, name, rng.randint(1024 * 1024, 5 * 1024 * 1024))

    for folder in names:
        os.makedirs(os.path.join(root, folder))
        with open(os.path.join(root, folder, "desktop.ini"), "wb") as f:
            f.write(DESKTOP_INI)
    total = 0
    for folder, name, size in plan:
        start = rng.randrange(4096)
        with open(os.path.join(root, folder, name), "wb") as f:
            f.write(payload[start:start + size])
        total += size
    return folders, len(plan), total


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", help="folder to make (replaced when its stamp differs)")
    parser.add_argument("--files", type=int, required=True, help="files in the whole tree")
    parser.add_argument("--seed", type=int, default=20240611)
    args = parser.parse_args()

    root = os.path.abspath(args.root)
    stamp_path = root + ".stamp"
    stamp = "generator=%d seed=%d files=%d\n" % (GENERATOR_VERSION, args.seed, args.files)
    try:
        with open(stamp_path) as f:
            if f.read() == stamp and os.path.isdir(root):
                print("reusing %s (%s)" % (root, stamp.strip()))
                return
    except OSError:
        pass

    if os.path.exists(stamp_path):
        os.remove(stamp_path)
    if os.path.exists(root):
        shutil.rmtree(root)
    folders, cache_files, total = generate(root, args.files, args.seed)
    with open(stamp_path, "w") as f:
        f.write(stamp)
    print("made %s: %d folders, %d cache files + %d desktop.ini + index.dat, %.1f MiB of cache files"
          % (root, folders, cache_files, folders + 1, total / 1048576.0))


if __name__ == "__main__":
    main()
