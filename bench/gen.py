#!/usr/bin/env python3
"""Writes the benchmark inputs: the same bytes on every run (fixed seed).

Usage: gen.py [--dir DIR] [--mb N]

Three files of about N megabytes each (default 100) go to DIR (default /tmp/awkbench),
outside the repository:
  access.log  web-server requests, space-separated: client, "-", "-", [time zone],
              "method, path, protocol", status, bytes
  sales.csv   comma-separated: date, region, product, quantity, unit price, discount
  corpus.txt  lines of words drawn from a skewed (Zipf-like) vocabulary
A file that already exists with the right size stamp is left alone.
"""
import argparse
import itertools
import json
import os
import random

SEED = 20261222
BATCH = 20000


def zipf_weights(n, s=1.1):
    return list(itertools.accumulate(1 / (i + 1) ** s for i in range(n)))


def write_until(path, limit, make_batch):
    with open(path, "w") as f:
        size = 0
        while size < limit:
            text = make_batch()
            f.write(text)
            size += len(text)


def access_log(path, limit, rng):
    clients = [f"{rng.randint(1, 223)}.{rng.randint(0, 255)}.{rng.randint(0, 255)}."
               f"{rng.randint(1, 254)}" for _ in range(3000)]
    client_w = zipf_weights(len(clients))
    pages = (["/", "/index.html", "/about.html", "/contact", "/login", "/logout", "/cart",
              "/search"] + [f"/static/img/p{i}.png" for i in range(40)]
             + [f"/static/css/s{i}.css" for i in range(5)])
    apis = ["orders", "users", "items", "stock", "prices"]
    statuses = [200] * 80 + [304] * 8 + [301, 302] + [404] * 5 + [401, 403, 500, 502, 503]
    months = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
    clock = [0]

    def batch():
        lines = []
        for client in rng.choices(clients, cum_weights=client_w, k=BATCH):
            clock[0] += rng.randint(0, 3)
            t = clock[0]
            day, rest = divmod(t, 86400)
            stamp = (f"{day % 28 + 1:02d}/{months[day // 28 % 12]}/2026:"
                     f"{rest // 3600:02d}:{rest // 60 % 60:02d}:{rest % 60:02d} +0000")
            if rng.random() < 0.3:
                path = f"/api/{rng.choice(apis)}/{rng.randint(1, 99999)}"
                method = "POST" if rng.random() < 0.2 else "GET"
            else:
                path = rng.choice(pages)
                method = "GET"
            status = rng.choice(statuses)
            size = 0 if status == 304 else rng.randint(100, 50000)
            lines.append(f'{client} - - [{stamp}] "{method} {path} HTTP/1.1" {status} {size}\n')
        return "".join(lines)

    write_until(path, limit, batch)


def sales_csv(path, limit, rng):
    regions = ["north", "south", "east", "west", "central", "islands"]
    products = [f"{kind}-{i}" for kind in ("widget", "gadget", "gizmo", "doohickey")
                for i in range(60)]
    prices = {p: rng.randint(99, 49999) / 100 for p in products}

    def batch():
        lines = []
        for _ in range(BATCH):
            product = rng.choice(products)
            lines.append(f"2026-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d},"
                         f"{rng.choice(regions)},{product},{rng.randint(1, 40)},"
                         f"{prices[product]:.2f},{rng.choice((0, 0, 0, 5, 10, 15)) / 100:.2f}\n")
        return "".join(lines)

    write_until(path, limit, batch)


def corpus_txt(path, limit, rng):
    letters = "etaoinshrdlucmfwypvbgkjqxz"
    syllables = [a + b for a in "bcdfghklmnprstvw" for b in "aeiou"] + list("aeiou")
    vocab = set()
    while len(vocab) < 30000:
        word = "".join(rng.choice(syllables) for _ in range(rng.randint(1, 4)))
        if rng.random() < 0.1:
            word += rng.choice(letters)
        vocab.add(word)
    vocab = sorted(vocab)
    rng.shuffle(vocab)
    weights = zipf_weights(len(vocab))

    def batch():
        words = rng.choices(vocab, cum_weights=weights, k=BATCH * 11)
        lines = []
        i = 0
        while i < len(words):
            n = rng.randint(4, 18)
            lines.append(" ".join(words[i:i + n]) + "\n")
            i += n
        return "".join(lines)

    write_until(path, limit, batch)


GENERATORS = {"access.log": access_log, "sales.csv": sales_csv, "corpus.txt": corpus_txt}


def generate(folder, mb):
    os.makedirs(folder, exist_ok=True)
    stamp_path = os.path.join(folder, "stamp.json")
    try:
        with open(stamp_path) as f:
            stamp = json.load(f)
    except (OSError, ValueError):
        stamp = {}
    for name, make in GENERATORS.items():
        path = os.path.join(folder, name)
        want = {"mb": mb, "seed": SEED}
        if stamp.get(name) == want and os.path.exists(path):
            continue
        print(f"writing {path} ({mb} MB)", flush=True)
        make(path, mb * 1_000_000, random.Random(f"{SEED}-{name}"))
        stamp[name] = want
        with open(stamp_path, "w") as f:
            json.dump(stamp, f)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--dir", default="/tmp/awkbench")
    ap.add_argument("--mb", type=int, default=100)
    args = ap.parse_args()
    generate(args.dir, args.mb)


if __name__ == "__main__":
    main()
