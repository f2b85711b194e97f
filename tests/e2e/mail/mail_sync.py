#!/usr/bin/python3
"""The study's whole path through the real game: a play that logs in, answers the pre questionnaire,
plays, logs out through the post questionnaire and opens the sync screen, with mail settings for a
local SMTP server (STARTTLS, AUTH, a CA made here by openssl). Then it checks what the server
received -- exactly the rows answered, and the device's table emptied -- and that crossway-research
merges the received file with a second copy of itself into the same rows.

Usage: mail_sync.py --crossway BIN --research BIN --content DIR --work DIR --server SCRIPT PLAY... """
import argparse
import base64
import csv
import glob
import json
import os
import shutil
import sqlite3
import subprocess
import sys

USER = "device@crossway.test"
PASSWORD = "e2e-Secret-42"
# What first_dilemmas.jsonl answers (seed 1): question, pre answer, post answer.
EXPECTED = [
    ("Name one grown-up you trust and could talk to when something worries you.", "My big sister", "My big sister"),
    ("When should you wash your hands with soap?", "Before eating and after using the toilet",
     "Before eating and after using the toilet"),
    ("Someone is left out at playtime. What could you do?", "Walk away", "Laugh about it with the others"),
    ("How old are you?", "13 or older", ""),
    ("You have had a fever for two days. What is the best thing to do?", "Keep it to yourself and wait", ""),
    ("Something at home is worrying you. Who could you talk to?", "", "Nobody, keep it to yourself"),
    ("Did the game help you learn something new?", "", "Not really"),
]
COLUMNS = ["id", "date", "session_id", "chapter", "user_id", "question", "pre_answer", "post_answer", "time_played"]


def fail(message):
    print("mail_sync: " + message, file=sys.stderr)
    sys.exit(1)


def run(command, **kwargs):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kwargs)


def make_certificates(folder):
    def at(name):
        return os.path.join(folder, name)
    run(["/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", at("ca.key"), "-out",
         at("ca.pem"), "-days", "2", "-subj", "/CN=Crossway test CA"])
    run(["/usr/bin/openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", at("server.key"), "-out",
         at("server.csr"), "-subj", "/CN=127.0.0.1"])
    with open(at("server.ext"), "w") as ext:
        ext.write("subjectAltName=IP:127.0.0.1\n")
    run(["/usr/bin/openssl", "x509", "-req", "-in", at("server.csr"), "-CA", at("ca.pem"), "-CAkey", at("ca.key"),
         "-CAcreateserial", "-out", at("server.pem"), "-days", "2", "-extfile", at("server.ext")])
    return at("ca.pem"), at("server.pem"), at("server.key")


def game_rows(text):
    """The game's own layout: every value quoted and followed by a comma, quotes not doubled, and an
    empty line at the end."""
    if not text.endswith("\n\n"):
        fail("the received CSV does not end with an empty line")
    lines = text.split("\n")[:-2]
    header = lines[0]
    if header != ",".join(COLUMNS):
        fail("the received CSV's header is " + header)
    rows = []
    for line in lines[1:]:
        if not (line.startswith('"') and line.endswith('",')):
            fail("a received line is not in the game's layout: " + line)
        rows.append(dict(zip(COLUMNS, line[1:-2].split('","'))))
    return rows


def main():
    parser = argparse.ArgumentParser()
    for option in ("crossway", "research", "content", "work", "server"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("plays", nargs="+")
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    inbox, data, mails, shots = (os.path.join(args.work, name) for name in ("inbox", "data", "mails", "screenshots"))
    for folder in (inbox, data, mails):
        os.makedirs(folder)
    ca, cert, key = make_certificates(args.work)

    server = subprocess.Popen(["/usr/bin/python3", args.server, "--mode=normal", "--cert=" + cert, "--key=" + key,
                               "--user=" + USER, "--password=" + PASSWORD, "--out=" + mails],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        ready = server.stdout.readline().split()
        if len(ready) != 2 or ready[0] != "READY":
            fail("the test mail server did not start")
        port = ready[1]

        play = os.path.join(args.work, "play.jsonl")
        with open(play, "w", encoding="utf-8") as out:
            for part in args.plays:
                with open(part, encoding="utf-8") as source:
                    out.write(source.read().rstrip("\n") + "\n")
        environment = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy",
                           CROSSWAY_SMTP_SEND="1", CROSSWAY_SMTP_SERVER="127.0.0.1", CROSSWAY_SMTP_PORT=port,
                           CROSSWAY_SMTP_FROM=USER, CROSSWAY_SMTP_TO="inbox@study.test",
                           CROSSWAY_SMTP_USERNAME=USER, CROSSWAY_SMTP_PASSWORD=PASSWORD, CROSSWAY_SMTP_CA_FILE=ca)
        environment.pop("CROSSWAY_MAIL_SETTINGS", None)
        game = subprocess.run([args.crossway, "--headless", "--content", args.content, "--data-dir", data, "--seed", "1",
                               "--script", play, "--screenshots", shots],
                              env=environment, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        print(game.stdout[-3000:])
        if game.returncode != 0:
            fail("the play failed (exit status %d)" % game.returncode)
    finally:
        server.stdin.close()
        server.wait(timeout=10)

    # Neither the log nor any file the game keeps (analytics, preferences, the database) holds the
    # password, or the base64 form AUTH PLAIN sends.
    secrets = (PASSWORD, base64.b64encode(("\0%s\0%s" % (USER, PASSWORD)).encode()).decode())
    for secret in secrets:
        if secret in game.stdout:
            fail("the game's output holds the SMTP password")
        for name in os.listdir(data):
            with open(os.path.join(data, name), "rb") as kept:
                if secret.encode() in kept.read():
                    fail("the game's file %s holds the SMTP password" % name)

    received = sorted(glob.glob(os.path.join(mails, "mail-*.json")))
    if len(received) != 1:
        fail("the server received %d mails, not 1" % len(received))
    with open(received[0]) as record_file:
        record = json.load(record_file)
    if record["subject"] != "[PELLARO] Crossway Data" or record["login"] != USER or len(record["attachments"]) != 1:
        fail("the mail is not the study's export: " + json.dumps(record))
    name = record["attachments"][0]["fileName"]
    with open(received[0][:-len(".json")] + ".part-0", "rb") as part:
        attachment = part.read()
    rows = game_rows(attachment.decode("utf-8"))
    answered = sorted((row["question"], row["pre_answer"], row["post_answer"]) for row in rows)
    if answered != sorted(EXPECTED):
        fail("the received rows are not the answered ones:\n%s" % "\n".join(map(str, answered)))
    if len({row["session_id"] for row in rows}) != 1 or not rows[0]["session_id"]:
        fail("the rows do not share one session")
    print("mail_sync: the server received %s with the %d answered rows" % (name, len(rows)))

    with sqlite3.connect(os.path.join(data, "pellaro.sqlite")) as database:
        left = database.execute("SELECT COUNT(*) FROM questions").fetchone()[0]
    if left != 0:
        fail("%d rows are still in the device's table after the mail went out" % left)
    if glob.glob(os.path.join(data, "data-*.csv")):
        fail("the export was not deleted from the device")

    # The same mail saved twice, as a mail program would name the second copy.
    stem = name[:-len(".csv")]
    for copy in (name, stem + " (1).csv"):
        with open(os.path.join(inbox, copy), "wb") as out:
            out.write(attachment)
    merged = os.path.join(args.work, "study")
    research = subprocess.run([args.research, "--out", merged, inbox], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)
    print(research.stdout)
    if research.returncode != 0:
        fail("crossway-research exited with %d" % research.returncode)
    if "%d rows received twice were dropped" % len(rows) not in research.stdout:
        fail("crossway-research did not drop the second copy's rows")
    with open(merged + ".csv", newline="", encoding="utf-8") as merged_file:
        merged_rows = list(csv.DictReader(merged_file))
    merged_answers = sorted((row["question"], row["pre_answer"], row["post_answer"]) for row in merged_rows)
    if merged_answers != answered:
        fail("the merge of the two copies is not the received rows:\n%s" % "\n".join(map(str, merged_answers)))
    with sqlite3.connect(merged + ".sqlite") as database:
        merged_count = database.execute("SELECT COUNT(*) FROM questions").fetchone()[0]
    if merged_count != len(rows):
        fail("study.sqlite holds %d rows, not %d" % (merged_count, len(rows)))
    print("mail_sync: both copies merged into the same %d rows" % len(merged_rows))


if __name__ == "__main__":
    main()
