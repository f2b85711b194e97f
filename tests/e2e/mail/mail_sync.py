#!/usr/bin/python3
"""The study's whole path through the real game: a play that logs in, answers the pre questionnaire,
plays, logs out through the post questionnaire and opens the sync screen, with mail settings for a
local SMTP server (STARTTLS, AUTH, a CA made here by openssl). Then it checks what the server
received -- exactly the rows answered, and the device's table emptied -- and that crossway-research
merges the received file with a second copy of itself into the same rows.

Usage: mail_sync.py --crossway BIN --research BIN --content DIR --work DIR --server SCRIPT PLAY... """
import argparse
import csv
import glob
import os
import shutil
import sqlite3
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from game_runs import Failure, MailServer, check_password_kept_secret, play, received_export, run_driver  # noqa: E402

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


def fail(message):
    raise Failure(message)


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

    play_file = os.path.join(args.work, "play.jsonl")
    with open(play_file, "w", encoding="utf-8") as out:
        for part in args.plays:
            with open(part, encoding="utf-8") as source:
                out.write(source.read().rstrip("\n") + "\n")
    with MailServer(args.server, args.work, mails) as server:
        output = play(args.crossway, args.content, data, play_file, shots, environment=server.environment())

    check_password_kept_secret(output, data)
    name, attachment, rows = received_export(mails)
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
    run_driver("mail_sync", main)
