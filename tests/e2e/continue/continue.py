#!/usr/bin/python3
"""A lesson interrupted and continued: the game runs twice on one data folder. The first play logs
in, answers the pre questionnaire and two dilemmas, and ends on the map; the saved game must then
hold what was played. The second play logs in again, presses Continue, answers one more dilemma
and logs out through the post questionnaire. Then the saved game must be gone, the three answered
dilemmas must differ (none offered twice), and the questions table's rows must all carry the first
login's session id and pair each pre answer with its post answer.

Usage: continue.py --crossway BIN --content DIR --work DIR --first PLAY --second PLAY"""
import argparse
import json
import os
import shutil
import sqlite3
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from game_runs import Failure, answered_dilemmas, play, run_driver  # noqa: E402


def fail(message):
    raise Failure(message)


def main():
    parser = argparse.ArgumentParser()
    for option in ("crossway", "content", "work", "first", "second"):
        parser.add_argument("--" + option, required=True)
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    data = os.path.join(args.work, "data")
    os.makedirs(data)
    saved = os.path.join(data, "saved_game.json")

    play(args.crossway, args.content, data, args.first, os.path.join(args.work, "screenshots-first"))
    if not os.path.exists(saved):
        fail("the first play left no saved game")
    with open(saved, encoding="utf-8") as saved_file:
        state = json.load(saved_file)
    if state["values"] != {"Friends": 60, "Family": 30, "Education": 45}:
        fail("the saved values are %s, not Family 30 after the two answers" % state["values"])
    if len(state["shown"]) != 2 or state["location"] != "Home" or state["character"]["name"] != "Sorie":
        fail("the saved game does not hold the two dilemmas seen, the place and the character: %s" % json.dumps(state))
    if not state["questionnaire"]["preAnswered"] or len(state["questionnaire"]["records"]) != 5:
        fail("the saved game does not hold the five pre answers")
    session = state["session"].get("sessionId", "")
    if len(session) != 36:
        fail("the saved game holds no session id: %r" % session)
    first_answers = answered_dilemmas(data)
    if len(first_answers) != 2:
        fail("the first play answered %d dilemmas, not 2" % len(first_answers))

    log = play(args.crossway, args.content, data, args.second, os.path.join(args.work, "screenshots-second"))
    if "Continuing the saved game of Sorie in Chapter1: Friends 60, Family 30, Education 45, at Home, 2 dilemmas seen, session " + session not in log:
        fail("the second play did not continue the saved game with its values, place, seen dilemmas and session")
    if os.path.exists(saved):
        fail("the saved game is still there after the post questionnaire")
    answers = answered_dilemmas(data)
    if len(answers) != 3 or len(set(answers)) != 3:
        fail("the three answered dilemmas are not three different ones: %s" % answers)

    with sqlite3.connect(os.path.join(data, "pellaro.sqlite")) as database:
        rows = database.execute("SELECT session_id, question, pre_answer, post_answer FROM questions").fetchall()
    if not rows:
        fail("the questions table is empty")
    sessions = {row[0] for row in rows}
    if sessions != {session}:
        fail("the rows carry the sessions %s, not the first login's %s" % (sessions, session))
    paired = [row for row in rows if row[2] and row[3]]
    if len(paired) != 3:
        fail("%d rows pair a pre with a post answer, not the 3 questions both ask:\n%s" % (len(paired), "\n".join(map(str, rows))))
    print("continue: %d rows of session %s, %d paired; dilemmas answered: %s" % (len(rows), session, len(paired), answers))


if __name__ == "__main__":
    run_driver("continue", main)
