#!/usr/bin/env bash
# Makes the demo chapter's sounds in content/audio/ as small mono Vorbis (.ogg) files:
#   music/    looping tracks for the map, character creation, each location's dilemmas (the community
#             centre's screen too), the running game and the uterus minigame
#   sfx/      the effects of the game's effect table, the walking loop among them
#   ui/       button click, toggle, swipe and the guide's popup
#   chicken/  three chicken calls, a collision bock and a feather cluck
#   sti/      the STI stories scene's recordings, each in its speaker's voice (music/ has its track)
# Music and effects are synthesised with sox (noise from sox's fixed seed, so a run gives the same
# sounds); the texts' speech in speech/ is made by tools/make_speech.py, the STI stories are read by
# espeak-ng. Run it from anywhere; it needs sox with Vorbis support and espeak-ng. Every file must
# stay under 120 KB.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/content/audio"
limit=$((120 * 1024))
rate=22050

for tool in sox espeak-ng; do
  command -v "$tool" >/dev/null || { echo "make_audio.sh: $tool is needed (apt-get install $tool)" >&2; exit 1; }
done
sox -h | grep -q 'AUDIO FILE FORMATS:.* vorbis' || { echo "make_audio.sh: this sox cannot write Vorbis" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# -R: sox's own fixed random numbers, so noise is the same on every run.
sx() { sox -R -V1 "$@"; }

# synth NAME SECONDS SYNTH-ARGS... [EFFECTS...]: one generated sound into the work folder.
synth() {
  local name=$1 seconds=$2
  shift 2
  sx -n -r "$rate" -c 1 "$work/$name.wav" synth "$seconds" "$@"
}

# rest NAME SECONDS: silence.
rest() { sx -n -r "$rate" -c 1 "$work/$1.wav" trim 0 "$2"; }

# concat NAME PART...: the parts one after another.
concat() {
  local name=$1
  shift
  local files=()
  for part in "$@"; do files+=("$work/$part.wav"); done
  sx "${files[@]}" "$work/$name.wav"
}

# melody NAME NOTE-SECONDS VOICE NOTE...: notes in semitones from A4 (0 = 440 Hz), "-" a rest.
melody() {
  local name=$1 seconds=$2 voice=$3
  shift 3
  local parts=() i=0
  for note in "$@"; do
    if [[ $note == - ]]; then
      rest "$name.$i" "$seconds"
    else
      synth "$name.$i" "$seconds" "$voice" "%$note" fade h 0.005 "$seconds" "$(awk -v s="$seconds" 'BEGIN { print s / 2 }')"
    fi
    parts+=("$name.$i")
    i=$((i + 1))
  done
  concat "$name" "${parts[@]}"
}

# track NAME MELODY BASS: a loop of the melody over its bass line, levelled.
track() {
  sx -m -v 0.8 "$work/$2.wav" -v 0.45 "$work/$3.wav" "$work/$1.wav" gain -n -4
}

# ogg NAME TARGET: encodes a work sound into content/audio/TARGET.
ogg() {
  local target="$out/$2"
  mkdir -p "$(dirname "$target")"
  sx "$work/$1.wav" -r "$rate" -c 1 -C 0 "$target"
  local size
  size=$(stat -c %s "$target")
  if ((size >= limit)); then
    echo "make_audio.sh: $2 came out at $size bytes, over the $limit byte budget" >&2
    exit 1
  fi
  echo "wrote content/audio/$2 ($size bytes)"
}

# --- music: loops of a few bars ---
melody map_tune 0.3 pluck 3 7 10 7 12 10 7 5 3 5 7 10 7 5 3 - 5 7 10 12 15 12 10 7 5 7 5 3 0 3 5 -
melody map_bass 1.2 sine -21 -16 -14 -21 -21 -16 -14 -21
track map map_tune map_bass
ogg map music/map.ogg

melody menu_tune 0.25 pluck 0 3 7 3 8 7 3 0 -2 0 3 7 5 3 0 - 0 3 7 12 10 7 8 7 3 5 7 3 0 -2 0 -
melody menu_bass 1.0 sine -24 -19 -17 -24 -24 -19 -17 -24
track character_creation menu_tune menu_bass
ogg character_creation music/character_creation.ogg

melody market_tune 0.2 pluck 7 10 12 10 7 5 7 - 7 10 12 15 12 10 12 - 5 7 10 7 5 3 5 - 3 5 7 5 3 0 3 -
melody market_bass 0.8 sine -17 -17 -14 -14 -19 -19 -21 -21
track location_market market_tune market_bass
ogg location_market music/location_market.ogg

# The other locations, one short loop each, in the key and pace of the place.
melody home_tune 0.35 pluck 0 4 7 4 5 9 7 - 4 7 12 7 5 4 2 - 0 4 7 9 7 5 4 2 0 2 4 2 0 - 0 -
melody home_bass 1.4 sine -24 -19 -17 -20
track location_home home_tune home_bass
ogg location_home music/location_home.ogg

melody school_tune 0.22 pluck 2 5 9 5 7 10 9 7 5 9 12 9 7 5 4 - 2 5 9 14 12 9 10 9 5 7 9 5 2 0 2 -
melody school_bass 0.88 sine -22 -17 -15 -22 -22 -17 -15 -22
track location_school school_tune school_bass
ogg location_school music/location_school.ogg

melody clinic_tune 0.4 sine 7 5 4 5 7 12 11 7 5 4 2 4 0 - 0 -
melody clinic_bass 1.6 sine -17 -20 -22 -24
track location_health_clinic clinic_tune clinic_bass
ogg location_health_clinic music/location_health_clinic.ogg

melody neighbourhood_tune 0.18 pluck 9 12 14 12 9 7 9 - 9 12 16 14 12 9 12 - 7 9 12 9 7 4 7 - 4 7 9 7 4 2 4 -
melody neighbourhood_bass 0.72 sine -15 -15 -12 -12 -17 -17 -20 -20
track location_neighbourhood neighbourhood_tune neighbourhood_bass
ogg location_neighbourhood music/location_neighbourhood.ogg

melody church_tune 0.5 sine 0 4 7 12 11 7 9 5 4 7 2 5 0 - 0 -
melody church_bass 2.0 sine -24 -19 -22 -17
track location_church church_tune church_bass
ogg location_church music/location_church.ogg

melody mosque_tune 0.45 sine 0 1 4 5 7 5 4 1 0 - 5 4 1 0 -2 -
melody mosque_bass 1.8 sine -24 -24 -19 -24
track location_mosque mosque_tune mosque_bass
ogg location_mosque music/location_mosque.ogg

# The community centre: a warm, easy loop for the village hall.
melody community_tune 0.3 pluck 5 9 12 9 10 14 12 - 9 12 17 12 10 9 7 - 5 9 12 14 12 10 9 7 5 7 9 7 5 - 5 -
melody community_bass 1.2 sine -19 -14 -12 -19 -19 -14 -12 -19
track location_community_centre community_tune community_bass
ogg location_community_centre music/location_community_centre.ogg

# The running game: a quick, bouncing loop that keeps up with the runner.
melody running_tune 0.15 pluck 7 12 10 12 7 12 10 12 5 10 8 10 5 10 8 10 3 7 10 15 14 10 7 5 7 10 12 10 7 - 7 -
melody running_bass 0.3 sine -17 -17 -12 -17 -19 -19 -14 -19 -21 -21 -17 -21 -17 -19 -17 -
track minigame_running running_tune running_bass
ogg minigame_running music/minigame_running.ogg

# The uterus minigame: a slow, soft loop.
melody uterus_tune 0.45 sine 0 3 7 3 5 8 12 8 7 3 5 2 3 - 0 -
melody uterus_bass 1.8 sine -24 -19 -22 -17
track minigame_uterus uterus_tune uterus_bass
ogg minigame_uterus music/minigame_uterus.ogg

# --- effects ---
synth value_increase 0.35 sine 500-1000 fade h 0.01 0.35 0.15
ogg value_increase sfx/value_increase.ogg
synth value_decrease 0.45 sine 700-250 fade h 0.01 0.45 0.2
ogg value_decrease sfx/value_decrease.ogg
melody game_start 0.15 pluck 3 7 10 15
ogg game_start sfx/game_start.ogg
melody celebrate_notes 0.12 pluck 3 7 10 15 10 15 19 22
sx "$work/celebrate_notes.wav" "$work/celebrate.wav" reverb 40 gain -n -3
ogg celebrate sfx/celebrate.ogg

# Two footsteps and their pauses; the walking channel loops it.
synth step 0.06 brownnoise lowpass 900 fade h 0.004 0.06 0.05
rest step_gap 0.34
concat walking step step_gap step step_gap
ogg walking sfx/walking.ogg

synth jump 0.25 square 300-900 gain -10 fade h 0.01 0.25 0.1
ogg jump sfx/jump.ogg
synth crash_noise 0.6 brownnoise lowpass 1200 fade h 0.004 0.6 0.5
synth crash_thud 0.6 sine 120-40 fade h 0.004 0.6 0.5
sx -m "$work/crash_noise.wav" "$work/crash_thud.wav" "$work/crash.wav" gain -n -3
ogg crash sfx/crash.ogg

synth whistle_low 0.5 sine 800-1800 gain -12
synth whistle_high 0.4 sine 1000-2400 gain -12
synth bang 0.7 whitenoise lowpass 3000 fade h 0.002 0.7 0.65
concat fireworks_raw whistle_low bang whistle_high bang
sx "$work/fireworks_raw.wav" "$work/fireworks.wav" reverb 30 gain -n -3
ogg fireworks sfx/fireworks.ogg

# The uterus minigame: a swipe's whoosh, soft bumps for the egg and the sperm, and a chime when
# the egg is fertilised.
synth swipe_uterus 0.3 pinknoise lowpass 1500 fade h 0.05 0.3 0.2 gain -6
ogg swipe_uterus sfx/swipe_uterus.ogg
synth egg_collision 0.15 sine 180-90 fade h 0.004 0.15 0.12
ogg egg_collision sfx/egg_collision.ogg
synth semen_collision 0.06 sine 900-600 gain -6 fade h 0.002 0.06 0.05
ogg semen_collision sfx/semen_collision.ogg
melody impregnation_notes 0.18 sine 7 12 16 19
sx "$work/impregnation_notes.wav" "$work/impregnation.wav" reverb 50 gain -n -3
ogg impregnation sfx/impregnation.ogg

# --- interface sounds ---
synth button_click 0.04 square 1400 gain -8 fade h 0.002 0.04 0.03
ogg button_click ui/button_click.ogg
synth tick_low 0.03 square 900 gain -8 fade h 0.002 0.03 0.02
synth tick_high 0.03 square 1300 gain -8 fade h 0.002 0.03 0.02
rest tick_gap 0.04
concat toggle tick_low tick_gap tick_high
ogg toggle ui/toggle.ogg
synth swipe 0.3 pinknoise sinc 1200-5000 fade h 0.12 0.3 0.15 gain -n -6
ogg swipe ui/swipe.ogg
synth popup_rise 0.18 sine 600-1200 fade h 0.01 0.18 0.05
synth popup_ring 0.2 sine 1200 fade h 0 0.2 0.18
concat guide_popup popup_rise popup_ring
ogg guide_popup ui/guide_popup.ogg

# --- chickens ---
synth call_1 0.35 sawtooth 900-600 tremolo 25 80 lowpass 2500 fade h 0.01 0.35 0.1 gain -n -4
ogg call_1 chicken/call_1.ogg
synth call_2_a 0.12 sawtooth 700-650 tremolo 30 70 lowpass 2500 fade h 0.005 0.12 0.05
synth call_2_b 0.4 sawtooth 1000-700 tremolo 25 80 lowpass 2500 fade h 0.01 0.4 0.15
rest call_2_gap 0.06
concat call_2_raw call_2_a call_2_gap call_2_a call_2_gap call_2_b
sx "$work/call_2_raw.wav" "$work/call_2.wav" gain -n -4
ogg call_2 chicken/call_2.ogg
synth call_3 0.5 sawtooth 600-1100 tremolo 20 90 lowpass 2200 fade h 0.02 0.5 0.2 gain -n -4
ogg call_3 chicken/call_3.ogg
synth bock 0.15 square 550-380 lowpass 2000 fade h 0.005 0.15 0.08 gain -n -4
ogg bock chicken/bock.ogg
synth cluck_one 0.08 sawtooth 720-520 lowpass 2200 fade h 0.004 0.08 0.05
rest cluck_gap 0.1
concat cluck_raw cluck_one cluck_gap cluck_one
sx "$work/cluck_raw.wav" "$work/cluck.wav" gain -n -4
ogg cluck chicken/cluck.ogg

# --- STI stories: the scene's music and one recording per story, NAME|SPEAKER|TEXT ---
melody sti_tune 0.5 sine 0 4 7 4 9 7 4 2 0 2 4 7 4 2 0 -
melody sti_bass 2.0 sine -24 -19 -15 -20
sx -m -v 0.5 "$work/sti_tune.wav" -v 0.35 "$work/sti_bass.wav" "$work/minigame_sti.wav" gain -n -9
ogg minigame_sti music/minigame_sti.ogg
story() {
  local name=$1 speaker=$2 text=$3 variant=m3
  [[ $speaker == female ]] && variant=f3
  espeak-ng -v "en+$variant" -s 145 -w "$work/story_raw.wav" "$text"
  sx "$work/story_raw.wav" "$work/$name.wav" gain -n -2
  ogg "$name" "sti/$name.ogg"
}
while IFS='|' read -r name speaker text; do
  story "$name" "$speaker" "$text"
done <<'STORIES'
what_is_an_sti|female|Hello, I am a nurse. An S T I is a sexually transmitted infection. It can pass from one person to another during sex. Often there are no signs, so a test at a clinic is the way to know. Many of these infections can be cured, and all of them can be treated.
clinic_can_help|male|Hello, I work at the health clinic. If you have a question about your body, or you are worried about an infection, you can come to us. We help young people every day. We listen, we explain, and we treat you with respect.
trusted_adult|female|If something worries you, you do not have to keep it to yourself. Talk to an adult you trust, like a parent, an aunt, a teacher or a nurse. They can help you find the right answers.
STORIES
