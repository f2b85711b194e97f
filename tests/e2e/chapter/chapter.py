#!/usr/bin/python3
"""The whole chapter through the real game, from the study's login to the mail that sends the answers,
in two runs on one data folder. The first play logs in, makes the character, answers the pre
questionnaire and four dilemmas, pauses, races in the running game, switches the words to English and
lowers the volume, and quits from the pause menu. The second play continues that game, plays on to the
chapter's win and the post questionnaire, and opens the sync screen with mail settings for a local
SMTP server (STARTTLS, AUTH, a CA made here by openssl) until the answers are sent.

Then: the saved game held what the first run left and the second run continued exactly that; no
dilemma was answered twice; the server received one mail with every answered row, pre and post paired,
all of the first login's session; the store holds the chosen language and volume; and the sound
device's level followed the volume in both runs.

Usage: chapter.py --crossway BIN --content DIR --work DIR --server SCRIPT --first PLAY --second PLAY
                  [--window WxH]"""
import argparse
import json
import os
import shutil
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from game_runs import Failure, MailServer, answered_dilemmas, check_password_kept_secret, play, received_export, run_driver  # noqa: E402

NAME = "Ama"
# What the first play leaves: Friends, Family, Education, the place, the dilemmas answered.
LEFT_VALUES = {"Friends": 70, "Family": 55, "Education": 35}
LEFT_AT = "CommunityCenter"
LEFT_ANSWERED = 4
ANSWERED_IN_ALL = 9
VOLUME = 80
LEVEL_LINE = "The sound device's master level is now %d%%: a sound at full volume plays at %d%%" % (VOLUME, VOLUME)
# What the two plays answer in the questionnaires (seed 1): question, pre answer, post answer.
EXPECTED = [
    ("Name one grown-up you trust and could talk to when something worries you.", "My mum and my teacher",
     "My mum and my teacher"),
    ("When should you wash your hands with soap?", "Only when they look dirty",
     "Before eating and after using the toilet"),
    ("Someone is left out at playtime. What could you do?", "Walk away", "Ask them to join in"),
    ("How old are you?", "9 or younger", ""),
    ("You have had a fever for two days. What is the best thing to do?",
     "Tell a grown-up you trust and visit the clinic", ""),
    ("Something at home is worrying you. Who could you talk to?", "", "A stranger on the internet"),
    ("Did the game help you learn something new?", "", "Yes, a lot"),
]


def fail(message):
    raise Failure(message)


def steps_in(script):
    with open(script, encoding="utf-8") as lines:
        return sum(1 for line in lines if line.strip() and not line.lstrip().startswith(("//", "#")))


def check_left_game(data):
    """The saved game after the first run: what was played, and the session's id."""
    with open(os.path.join(data, "saved_game.json"), encoding="utf-8") as saved_file:
        state = json.load(saved_file)
    if state["values"] != LEFT_VALUES or state["location"] != LEFT_AT or state["character"]["name"] != NAME:
        fail("the saved game holds %s at %s for %s, not %s at %s for %s" % (
            state["values"], state["location"], state["character"]["name"], LEFT_VALUES, LEFT_AT, NAME))
    if len(state["shown"]) != LEFT_ANSWERED or not state["questionnaire"]["preAnswered"]:
        fail("the saved game does not hold the %d dilemmas seen and the pre answers: %s" % (LEFT_ANSWERED, json.dumps(state)))
    session = state["session"].get("sessionId", "")
    if len(session) != 36:
        fail("the saved game holds no session id: %r" % session)
    return session


def check_stored_settings(data):
    with open(os.path.join(data, "prefs.json"), encoding="utf-8") as prefs_file:
        prefs = json.load(prefs_file)
    volume = prefs.get("ints", {}).get("settings.masterVolume")
    language = prefs.get("strings", {}).get("settings.textLanguage")
    if volume != VOLUME or language != "English":
        fail("the store holds the volume %r and the words in %r, not %d and English" % (volume, language, VOLUME))


def main():
    parser = argparse.ArgumentParser()
    for option in ("crossway", "content", "work", "server", "first", "second"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--window")
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    data, mails = os.path.join(args.work, "data"), os.path.join(args.work, "mails")
    os.makedirs(data)

    first = play(args.crossway, args.content, data, args.first, os.path.join(args.work, "screenshots-first"),
                 window=args.window)
    if "The player quit the game from the pause menu" not in first:
        fail("the first play did not end by quitting from the pause menu")
    if "%d steps done" % steps_in(args.first) not in first:
        fail("the first play stopped before its last step")
    if LEVEL_LINE not in first:
        fail("the sound device's level did not follow the volume set to %d%%" % VOLUME)
    session = check_left_game(data)
    first_answers = answered_dilemmas(data)
    if len(first_answers) != LEFT_ANSWERED:
        fail("the first play answered %d dilemmas, not %d" % (len(first_answers), LEFT_ANSWERED))

    with MailServer(args.server, args.work, mails) as server:
        second = play(args.crossway, args.content, data, args.second, os.path.join(args.work, "screenshots-second"),
                      environment=server.environment(), window=args.window)
    continued = "Continuing the saved game of %s in Chapter1: Friends %d, Family %d, Education %d, at %s, %d dilemmas seen, session %s" % (
        NAME, LEFT_VALUES["Friends"], LEFT_VALUES["Family"], LEFT_VALUES["Education"], LEFT_AT, LEFT_ANSWERED, session)
    if continued not in second:
        fail("the second play did not continue the saved game with its values, place, seen dilemmas and session")
    if LEVEL_LINE not in second.split(continued)[0]:
        fail("the second run did not start with the sound device at the stored %d%%" % VOLUME)
    answers = answered_dilemmas(data)
    if len(answers) != ANSWERED_IN_ALL or len(set(answers)) != ANSWERED_IN_ALL or answers[:LEFT_ANSWERED] != first_answers:
        fail("the answered dilemmas are not %d different ones after the first run's: %s" % (ANSWERED_IN_ALL, answers))
    if os.path.exists(os.path.join(data, "saved_game.json")):
        fail("the saved game is still there after the post questionnaire")
    check_stored_settings(data)

    check_password_kept_secret(first + second, data)
    name, _, rows = received_export(mails)
    answered = sorted((row["question"], row["pre_answer"], row["post_answer"]) for row in rows)
    if answered != sorted(EXPECTED):
        fail("the received rows are not the answered ones:\n%s" % "\n".join(map(str, answered)))
    sessions = {row["session_id"] for row in rows}
    if sessions != {session}:
        fail("the rows carry the sessions %s, not the first login's %s" % (sessions, session))
    with sqlite3.connect(os.path.join(data, "pellaro.sqlite")) as database:
        left = database.execute("SELECT COUNT(*) FROM questions").fetchone()[0]
    if left != 0:
        fail("%d rows are still in the device's table after the mail went out" % left)
    paired = sum(1 for row in rows if row["pre_answer"] and row["post_answer"])
    print("chapter: %s received with %d rows of session %s, %d paired; %d dilemmas answered" % (
        name, len(rows), session, paired, len(answers)))


if __name__ == "__main__":
    run_driver("chapter", main)
