-- The prepared research database (pellaro.sqlite in the assets folder), made from this file by the
-- build. The game copies it to the app data folder on first use and never creates tables itself.

-- The study's user IDs.
CREATE TABLE profiles (
    id TEXT
);

-- One row per question of a finished questionnaire: the pre and post answers of one play session.
-- The export reads every text column as text, so none may hold NULL.
CREATE TABLE questions (
    id INTEGER PRIMARY KEY,
    date TEXT NOT NULL DEFAULT '',
    session_id TEXT NOT NULL DEFAULT '',
    chapter TEXT NOT NULL DEFAULT '',
    user_id TEXT NOT NULL DEFAULT '',
    question TEXT NOT NULL DEFAULT '',
    pre_answer TEXT NOT NULL DEFAULT '',
    post_answer TEXT NOT NULL DEFAULT '',
    time_played TEXT NOT NULL DEFAULT ''
);
