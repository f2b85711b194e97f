"""What the e2e drivers that run the game themselves share (continue.py, mail_sync.py, chapter.py):
running one headless play on a data folder, reading what the game kept there, and a local TLS mail
server with the study's mail settings pointing at it, and reading what it received.

A driver raises Failure with what went wrong; run_driver prints it after the driver's name and ends
with status 1."""
import base64
import glob
import json
import os
import subprocess
import sys

MAIL_USER = "device@crossway.test"
MAIL_PASSWORD = "e2e-Secret-42"
CSV_COLUMNS = ["id", "date", "session_id", "chapter", "user_id", "question", "pre_answer", "post_answer",
               "time_played"]


class Failure(Exception):
    pass


def run_driver(name, main):
    try:
        main()
    except Failure as failure:
        print("%s: %s" % (name, failure), file=sys.stderr)
        sys.exit(1)


def run(command, **kwargs):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kwargs)


def play(crossway, content, data, script, shots, environment=None, window=None):
    """Plays the script headless with seed 1 on the data folder and returns the game's output (its
    last 3000 characters are printed); a play that fails raises Failure."""
    env = dict(environment if environment is not None else os.environ, SDL_AUDIODRIVER="dummy",
               SDL_VIDEODRIVER="dummy")
    command = [crossway, "--headless", "--content", content, "--data-dir", data, "--seed", "1", "--script", script,
               "--screenshots", shots]
    if window:
        command += ["--window", window]
    game = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    print(game.stdout[-3000:])
    if game.returncode != 0:
        raise Failure("the play %s failed (exit status %d)" % (os.path.basename(script), game.returncode))
    return game.stdout


def answered_dilemmas(data):
    """The questions of the dilemmas answered on this data folder, in order (from analytics.jsonl)."""
    questions = []
    with open(os.path.join(data, "analytics.jsonl"), encoding="utf-8") as log:
        for line in log:
            event = json.loads(line)
            if event.get("name") == "dilemma_answered":
                questions.append(event["parameters"]["dilemma_question"])
    return questions


def make_certificates(folder):
    """A CA and a server certificate for 127.0.0.1 made by openssl in folder: (ca, cert, key) paths."""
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


class MailServer:
    """The test SMTP server (STARTTLS and AUTH required) on a free port, storing mails in `mails`, for
    a `with` block; environment() is the game's environment with the study's mail settings for it."""

    def __init__(self, server_script, work, mails):
        self.server_script = server_script
        self.work = work
        self.mails = mails
        os.makedirs(mails, exist_ok=True)

    def __enter__(self):
        self.ca, cert, key = make_certificates(self.work)
        self.process = subprocess.Popen(["/usr/bin/python3", self.server_script, "--mode=normal", "--cert=" + cert,
                                         "--key=" + key, "--user=" + MAIL_USER, "--password=" + MAIL_PASSWORD,
                                         "--out=" + self.mails],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        ready = self.process.stdout.readline().split()
        if len(ready) != 2 or ready[0] != "READY":
            self.__exit__(None, None, None)
            raise Failure("the test mail server did not start")
        self.port = ready[1]
        return self

    def __exit__(self, *exception):
        self.process.stdin.close()
        self.process.wait(timeout=10)
        return False

    def environment(self):
        environment = dict(os.environ, CROSSWAY_SMTP_SEND="1", CROSSWAY_SMTP_SERVER="127.0.0.1",
                           CROSSWAY_SMTP_PORT=self.port, CROSSWAY_SMTP_FROM=MAIL_USER,
                           CROSSWAY_SMTP_TO="inbox@study.test", CROSSWAY_SMTP_USERNAME=MAIL_USER,
                           CROSSWAY_SMTP_PASSWORD=MAIL_PASSWORD, CROSSWAY_SMTP_CA_FILE=self.ca)
        environment.pop("CROSSWAY_MAIL_SETTINGS", None)
        return environment


def check_password_kept_secret(output, data):
    """Neither the game's output nor any file it keeps in data holds the mail password, or the
    base64 form AUTH PLAIN sends."""
    secrets = (MAIL_PASSWORD, base64.b64encode(("\0%s\0%s" % (MAIL_USER, MAIL_PASSWORD)).encode()).decode())
    for secret in secrets:
        if secret in output:
            raise Failure("the game's output holds the SMTP password")
        for name in os.listdir(data):
            path = os.path.join(data, name)
            if not os.path.isfile(path):
                continue
            with open(path, "rb") as kept:
                if secret.encode() in kept.read():
                    raise Failure("the game's file %s holds the SMTP password" % name)


def game_rows(text):
    """The rows of a CSV in the game's own layout: every value quoted and followed by a comma, quotes
    not doubled, and an empty line at the end."""
    if not text.endswith("\n\n"):
        raise Failure("the received CSV does not end with an empty line")
    lines = text.split("\n")[:-2]
    header = lines[0]
    if header != ",".join(CSV_COLUMNS):
        raise Failure("the received CSV's header is " + header)
    rows = []
    for line in lines[1:]:
        if not (line.startswith('"') and line.endswith('",')):
            raise Failure("a received line is not in the game's layout: " + line)
        rows.append(dict(zip(CSV_COLUMNS, line[1:-2].split('","'))))
    return rows


def received_export(mails):
    """The one mail the server received, checked to be the study's export with one attachment:
    (attachment file name, its bytes, its rows)."""
    received = sorted(glob.glob(os.path.join(mails, "mail-*.json")))
    if len(received) != 1:
        raise Failure("the server received %d mails, not 1" % len(received))
    with open(received[0]) as record_file:
        record = json.load(record_file)
    if record["subject"] != "[PELLARO] Crossway Data" or record["login"] != MAIL_USER or len(record["attachments"]) != 1:
        raise Failure("the mail is not the study's export: " + json.dumps(record))
    with open(received[0][:-len(".json")] + ".part-0", "rb") as part:
        attachment = part.read()
    return record["attachments"][0]["fileName"], attachment, game_rows(attachment.decode("utf-8"))
