#!/usr/bin/env bash
# Synthesises the demo game's sounds with sox: the button sounds, the settings panel's two
# volume test sounds, the achievement fanfare, the cat's meow and hungry yowl, the swish of a
# change of screen, the heroine's footsteps, the customers' annoyed and
# angry sounds, the coin sounds of the score and the HUD's three star sounds of the sound bank,
# the short main theme, the level's music, the end-of-day jingles, the chime of a bought
# upgrade or a chosen product, the world map's sounds and music, and the shop bell that the video
# editor's sample keyframe plays. Everything is mono Ogg
# Vorbis at the lowest quality so that the files stay small. The output is deterministic (no
# dither, repeatable mode), so running the script again reproduces the committed files.
#
# Usage: tools/sfxgen/make_sounds.sh [sound folder] [music folder]
#   (default: demos/wv1/data/sounds and demos/wv1/data/music; the three pieces of music go to
#   the second)
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/demos/wv1/data/sounds}"
music="${2:-$root/demos/wv1/data/music}"
command -v sox >/dev/null || { echo "make_sounds: sox is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
mkdir -p "$out" "$music"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# sox with repeatable randomness and no dither; never asks questions.
run_sox() { sox -R -D -V1 --no-show-progress "$@"; }
# Writes a WAV file as mono Ogg Vorbis at quality -1 without comments.
encode_ogg() { run_sox "$1" --comment "" -C -1 "$2"; }

# Button press: a short bright square blip that drops in pitch, with a quick decay.
run_sox -n -r 22050 -c 1 "$work/press.wav" synth 0.06 square 1400-700 fade q 0.002 0.06 0.05 gain -12
encode_ogg "$work/press.wav" "$out/button_press.ogg"

# Button hover: a soft, higher sine tick.
run_sox -n -r 22050 -c 1 "$work/over.wav" synth 0.05 sine 2400 fade q 0.004 0.05 0.04 gain -16
encode_ogg "$work/over.wav" "$out/button_over.ogg"

# Sound volume test: a bright two-tone chime, like a thimble tapped on a glass.
run_sox -n -r 22050 -c 1 "$work/chime_a.wav" synth 0.35 sine 1760 fade q 0.003 0.35 0.3 gain -10
run_sox -n -r 22050 -c 1 "$work/chime_b.wav" synth 0.35 sine 2637 fade q 0.003 0.35 0.32 gain -16
run_sox -m "$work/chime_a.wav" "$work/chime_b.wav" "$work/chime.wav"
encode_ogg "$work/chime.wav" "$out/sound_test.ogg"

# Voice volume test: a hummed vowel, a low sawtooth shaped by two formant filters, rising
# a little as a spoken "hello?" would.
run_sox -n -r 22050 -c 1 "$work/hum.wav" synth 0.7 sawtooth 130-170 fade q 0.05 0.7 0.2 gain -6
run_sox "$work/hum.wav" "$work/formant_1.wav" bandpass 700 3q gain 6
run_sox "$work/hum.wav" "$work/formant_2.wav" bandpass 1200 4q
run_sox -m "$work/formant_1.wav" "$work/formant_2.wav" "$work/voice.wav" gain -n -6
encode_ogg "$work/voice.wav" "$out/vo_test.ogg"

# Achievement: a plucked rising fanfare (C, E, G) ending on a held high C.
fanfare=()
for note in C5 E5 G5; do
  file="$work/fanfare_$note.wav"
  run_sox -n -r 22050 -c 1 "$file" synth 0.12 pluck "$note" gain -6
  fanfare+=("$file")
done
run_sox -n -r 22050 -c 1 "$work/fanfare_end.wav" synth 0.6 pluck C6 fade q 0 0.6 0.4 gain -6
run_sox "${fanfare[@]}" "$work/fanfare_end.wav" "$work/fanfare.wav" gain -n -3
encode_ogg "$work/fanfare.wav" "$out/achievement.ogg"

# Main theme: 8 s at 120 beats a minute, a plucked pentatonic tune in eighth notes over a
# soft bass note each half bar; the last note leads back to the first, so it loops.
tune=(C5 E5 G5 A5 G5 E5 D5 E5  C5 D5 E5 G5 A5 G5 E5 D5
      E5 G5 A5 C6 A5 G5 E5 G5  D5 E5 G5 E5 D5 C5 D5 G4)
bass=(C3 A2 F2 G2 C3 A2 F2 G2)
notes=()
for i in "${!tune[@]}"; do
  file="$work/tune_$(printf %02d "$i").wav"
  run_sox -n -r 11025 -c 1 "$file" synth 0.25 pluck "${tune[$i]}" fade q 0 0.25 0.08 gain -6
  notes+=("$file")
done
run_sox "${notes[@]}" "$work/tune.wav"
lows=()
for i in "${!bass[@]}"; do
  file="$work/bass_$i.wav"
  run_sox -n -r 11025 -c 1 "$file" synth 1.0 sine "${bass[$i]}" fade q 0.05 1.0 0.3 gain -14
  lows+=("$file")
done
run_sox "${lows[@]}" "$work/bass.wav"
run_sox -m "$work/tune.wav" "$work/bass.wav" "$work/theme.wav" gain -n -3
encode_ogg "$work/theme.wav" "$music/theme_main.ogg"

# ---- the demo cat ----
# The cat's meow: a nasal sawtooth gliding up and back down, shaped by a vowel-like band.
run_sox -n -r 22050 -c 1 "$work/meow_up.wav" synth 0.15 sawtooth 420-760 gain -8
run_sox -n -r 22050 -c 1 "$work/meow_down.wav" synth 0.3 sawtooth 760-380 gain -8
run_sox "$work/meow_up.wav" "$work/meow_down.wav" "$work/meow_raw.wav" bandpass 1100 2q fade q 0.03 0.45 0.2 gain -n -6
encode_ogg "$work/meow_raw.wav" "$out/cat_meow.ogg"

# The hungry cat's yowl, played in a loop while it waits to be fed: a longer, lower and
# wavering meow that climbs, holds and sinks, with a pause before the next one.
run_sox -n -r 22050 -c 1 "$work/yowl_up.wav" synth 0.25 sawtooth 300-620 gain -8
run_sox -n -r 22050 -c 1 "$work/yowl_hold.wav" synth 0.35 sawtooth 620 tremolo 7 40 gain -8
run_sox -n -r 22050 -c 1 "$work/yowl_down.wav" synth 0.3 sawtooth 620-280 gain -8
run_sox -n -r 22050 -c 1 "$work/yowl_rest.wav" trim 0 0.5
run_sox "$work/yowl_up.wav" "$work/yowl_hold.wav" "$work/yowl_down.wav" "$work/yowl_voice.wav" \
  bandpass 950 2q fade q 0.04 0.9 0.25 gain -n -6
run_sox "$work/yowl_voice.wav" "$work/yowl_rest.wav" "$work/yowl.wav"
encode_ogg "$work/yowl.wav" "$out/cat_hungry.ogg"

# ---- screens ----
# A change of screen: a soft airy swish, noise swept through a band that rises and fades.
run_sox -n -r 22050 -c 1 "$work/swish.wav" synth 0.3 pinknoise fade q 0.06 0.3 0.2 gain -20
run_sox "$work/swish.wav" "$work/swish_band.wav" sinc 500-3000 gain -n -12
encode_ogg "$work/swish_band.wav" "$out/screen_transition.ogg"

# ---- the heroine ----
# Her footsteps while she walks, looped: two soft low taps on the boards, half a second apart.
run_sox -n -r 22050 -c 1 "$work/step_tap.wav" synth 0.05 brownnoise fade q 0.002 0.05 0.045 lowpass 900 gain -14
run_sox -n -r 22050 -c 1 "$work/step_gap.wav" trim 0 0.2
run_sox "$work/step_tap.wav" "$work/step_gap.wav" "$work/step_tap.wav" "$work/step_gap.wav" "$work/steps.wav"
encode_ogg "$work/steps.wav" "$out/steps.ogg"

# ---- customers ----
# A customer grows annoyed: a short "hmm" falling a fourth, a soft nasal square tone.
run_sox -n -r 22050 -c 1 "$work/annoyed_a.wav" synth 0.14 square 520 fade q 0.01 0.14 0.03 gain -18
run_sox -n -r 22050 -c 1 "$work/annoyed_b.wav" synth 0.22 square 390-370 fade q 0.01 0.22 0.12 gain -18
run_sox "$work/annoyed_a.wav" "$work/annoyed_b.wav" "$work/annoyed.wav" lowpass 1800 gain -n -8
encode_ogg "$work/annoyed.wav" "$out/customer_becomes_annoyed.ogg"

# A customer grows angry: a low growl, a sawtooth sliding down with a fast tremolo.
run_sox -n -r 22050 -c 1 "$work/angry_raw.wav" synth 0.45 sawtooth 220-140 tremolo 18 60 fade q 0.02 0.45 0.15 gain -10
run_sox "$work/angry_raw.wav" "$work/angry.wav" lowpass 1400 gain -n -6
encode_ogg "$work/angry.wav" "$out/customer_becomes_angry.ogg"

# ---- HUD score stars ----
# The displayed score passes a star's goal: a bell arpeggio, one note more and one step
# higher for each star.
star_notes=(E5 G5 C6 E6)
for star in 1 2 3; do
  parts=()
  for ((i = 0; i <= star; ++i)); do
    file="$work/star${star}_$i.wav"
    run_sox -n -r 22050 -c 1 "$file" synth 0.1 pluck "${star_notes[$i]}" gain -8
    parts+=("$file")
  done
  run_sox -n -r 22050 -c 1 "$work/star${star}_end.wav" synth 0.45 sine "${star_notes[$star]}" fade q 0.005 0.45 0.35 gain -12
  run_sox "${parts[@]}" "$work/star${star}_end.wav" "$work/star${star}.wav" gain -n -4
  encode_ogg "$work/star${star}.wav" "$out/${star}star_score_reached.ogg"
done

# ---- scoring ----
# The coin sounds "coin1".."coin9": a short metallic ting of two partials, one semitone higher
# for each coin of a run.
for n in 1 2 3 4 5 6 7 8 9; do
  hz=$(awk -v n="$n" 'BEGIN { printf "%.1f", 1320 * 2 ^ ((n - 1) / 12) }')
  over=$(awk -v h="$hz" 'BEGIN { printf "%.1f", h * 2.76 }')
  run_sox -n -r 22050 -c 1 "$work/coin_a.wav" synth 0.18 sine "$hz" fade q 0.002 0.18 0.16 gain -10
  run_sox -n -r 22050 -c 1 "$work/coin_b.wav" synth 0.18 sine "$over" fade q 0.002 0.18 0.17 gain -20
  run_sox -m "$work/coin_a.wav" "$work/coin_b.wav" "$work/coin.wav" gain -n -6
  encode_ogg "$work/coin.wav" "$out/coin$n.ogg"
done

# ---- end of the day ----
# "level_completed": a rising major arpeggio ending on a held chord; "level_failed": two
# falling notes, the second longer and softer.
parts=()
for note in 523.3 659.3 784.0; do
  run_sox -n -r 22050 -c 1 "$work/done_$note.wav" synth 0.14 triangle "$note" fade q 0.004 0.14 0.06 gain -10
  parts+=("$work/done_$note.wav")
done
run_sox -n -r 22050 -c 1 "$work/done_c.wav" synth 0.6 sine 1046.5 fade q 0.005 0.6 0.45 gain -12
run_sox -n -r 22050 -c 1 "$work/done_e.wav" synth 0.6 sine 1318.5 fade q 0.005 0.6 0.45 gain -16
run_sox -m "$work/done_c.wav" "$work/done_e.wav" "$work/done_chord.wav"
run_sox "${parts[@]}" "$work/done_chord.wav" "$work/level_completed.wav" gain -n -4
encode_ogg "$work/level_completed.wav" "$out/level_completed.ogg"
run_sox -n -r 22050 -c 1 "$work/fail_a.wav" synth 0.25 triangle 392.0 fade q 0.004 0.25 0.1 gain -10
run_sox -n -r 22050 -c 1 "$work/fail_b.wav" synth 0.6 triangle 311.1 fade q 0.004 0.6 0.45 gain -13
run_sox "$work/fail_a.wav" "$work/fail_b.wav" "$work/level_failed.wav" gain -n -5
encode_ogg "$work/level_failed.wav" "$out/level_failed.ogg"

# ---- level music ----
# "play": the music of a day in the shop, 8 s at 120 beats a minute that loop seamlessly: a
# brisk plucked tune in G major in eighth notes over a bass note each half bar, brighter and
# busier than the menu's theme. Its base name is the music name the map region's
# IngameMusicTheme gives.
play_tune=(G4 B4 D5 G5 F#5 D5 E5 D5  B4 D5 G5 A5 B5 A5 G5 D5
           C5 E5 G5 E5 D5 F#5 A5 F#5  G5 D5 B4 D5 E5 C5 A4 D4)
play_bass=(G2 G2 E2 E2 C3 D3 G2 D2)
notes=()
for i in "${!play_tune[@]}"; do
  file="$work/play_$(printf %02d "$i").wav"
  run_sox -n -r 11025 -c 1 "$file" synth 0.25 pluck "${play_tune[$i]}" fade q 0 0.25 0.06 gain -7
  notes+=("$file")
done
run_sox "${notes[@]}" "$work/play_tune.wav"
lows=()
for i in "${!play_bass[@]}"; do
  file="$work/play_bass_$i.wav"
  run_sox -n -r 11025 -c 1 "$file" synth 1.0 triangle "${play_bass[$i]}" fade q 0.02 1.0 0.4 gain -15
  lows+=("$file")
done
run_sox "${lows[@]}" "$work/play_bass.wav"
run_sox -m "$work/play_tune.wav" "$work/play_bass.wav" "$work/play.wav" gain -n -3
encode_ogg "$work/play.wav" "$music/play.ogg"

# ---- the shop before the day ----
# "product_upgrade": an upgrade is bought or a product chosen for the menu: a quick rising
# run of three bell notes over a soft shimmer, ending bright.
parts=()
for note in G5 C6 E6; do
  file="$work/upgrade_$note.wav"
  run_sox -n -r 22050 -c 1 "$file" synth 0.08 pluck "$note" gain -8
  parts+=("$file")
done
run_sox -n -r 22050 -c 1 "$work/upgrade_end.wav" synth 0.4 sine G6 fade q 0.004 0.4 0.32 gain -14
run_sox "${parts[@]}" "$work/upgrade_end.wav" "$work/upgrade_run.wav"
run_sox -n -r 22050 -c 1 "$work/upgrade_shimmer.wav" synth 0.64 sine 2637 tremolo 24 70 fade q 0.02 0.64 0.4 gain -24
run_sox -m "$work/upgrade_run.wav" "$work/upgrade_shimmer.wav" "$work/product_upgrade.wav" gain -n -4
encode_ogg "$work/product_upgrade.wav" "$out/product_upgrade.ogg"

# ---- the world map ----
# "map_level_complete": a node's stage was passed: three plucked notes rising to a held chord.
parts=()
for note in E5 G5 C6; do
  file="$work/complete_$note.wav"
  run_sox -n -r 22050 -c 1 "$file" synth 0.1 pluck "$note" gain -7
  parts+=("$file")
done
run_sox -n -r 22050 -c 1 "$work/complete_end.wav" synth 0.5 pluck E6 fade q 0 0.5 0.35 gain -8
run_sox "${parts[@]}" "$work/complete_end.wav" "$work/map_level_complete.wav" gain -n -4
encode_ogg "$work/map_level_complete.wav" "$out/map_level_complete.ogg"

# "map_level_unlock": the next node opens: a bright sine sweep upwards with a tremolo sparkle.
run_sox -n -r 22050 -c 1 "$work/unlock_sweep.wav" synth 0.45 sine 700-2100 fade q 0.01 0.45 0.2 gain -12
run_sox -n -r 22050 -c 1 "$work/unlock_sparkle.wav" synth 0.45 sine 3136 tremolo 18 80 fade q 0.1 0.45 0.3 gain -22
run_sox -m "$work/unlock_sweep.wav" "$work/unlock_sparkle.wav" "$work/map_level_unlock.wav" gain -n -4
encode_ogg "$work/map_level_unlock.wav" "$out/map_level_unlock.ogg"

# "map_avatar_move": one soft footstep of the walking avatar, repeated while it walks.
run_sox -n -r 22050 -c 1 "$work/step.wav" synth 0.09 brownnoise lowpass 900 fade q 0.005 0.09 0.07 gain -8
encode_ogg "$work/step.wav" "$out/map_avatar_move.ogg"

# "map_avatar_stop": the avatar arrives: a short low wooden knock.
run_sox -n -r 22050 -c 1 "$work/stop.wav" synth 0.12 pluck G3 fade q 0 0.12 0.1 gain -6
encode_ogg "$work/stop.wav" "$out/map_avatar_stop.ogg"

# "trophy_unlocked": a node's unlock blink: two quick high bell notes.
run_sox -n -r 22050 -c 1 "$work/bell_a.wav" synth 0.12 pluck C7 gain -10
run_sox -n -r 22050 -c 1 "$work/bell_b.wav" synth 0.3 pluck G6 fade q 0 0.3 0.2 gain -10
run_sox "$work/bell_a.wav" "$work/bell_b.wav" "$work/trophy_unlocked.wav" gain -n -5
encode_ogg "$work/trophy_unlocked.wav" "$out/trophy_unlocked.ogg"

# The map's music ("map_theme", the region's MapMusicTheme): 8 s of a slow plucked waltz-like
# tune in eighth notes over a soft bass, looping like the other themes.
map_tune=(A4 C5 E5 C5 D5 F5 A5 F5  G4 B4 D5 B4 C5 E5 G5 E5
          F4 A4 C5 A4 E4 G4 B4 G4  A4 C5 E5 A5 G5 E5 D5 B4)
map_bass=(A2 F2 G2 C3 F2 E2 A2 E2)
notes=()
for i in "${!map_tune[@]}"; do
  file="$work/map_$(printf %02d "$i").wav"
  run_sox -n -r 11025 -c 1 "$file" synth 0.25 pluck "${map_tune[$i]}" fade q 0 0.25 0.1 gain -7
  notes+=("$file")
done
run_sox "${notes[@]}" "$work/map_tune.wav"
lows=()
for i in "${!map_bass[@]}"; do
  file="$work/map_bass_$i.wav"
  run_sox -n -r 11025 -c 1 "$file" synth 1.0 sine "${map_bass[$i]}" fade q 0.05 1.0 0.3 gain -14
  lows+=("$file")
done
run_sox "${lows[@]}" "$work/map_bass.wav"
run_sox -m "$work/map_tune.wav" "$work/map_bass.wav" "$work/map_theme.wav" gain -n -3
encode_ogg "$work/map_theme.wav" "$music/map_theme.ogg"

# ---- the video editor ----
# A small shop bell, the sample sound a video scene's keyframe takes (the editor's Q key): one
# bright strike with a ringing overtone that fades.
run_sox -n -r 22050 -c 1 "$work/bell_a.wav" synth 0.5 sine 1318 fade q 0.002 0.5 0.45 gain -10
run_sox -n -r 22050 -c 1 "$work/bell_b.wav" synth 0.5 sine 3290 fade q 0.002 0.5 0.48 gain -20
run_sox -m "$work/bell_a.wav" "$work/bell_b.wav" "$work/bell.wav"
encode_ogg "$work/bell.wav" "$out/bell.ogg"

ls -l "$out"/button_press.ogg "$out"/button_over.ogg "$out"/sound_test.ogg "$out"/vo_test.ogg \
  "$out"/achievement.ogg "$music"/theme_main.ogg "$out"/cat_meow.ogg "$out"/cat_hungry.ogg \
  "$out"/steps.ogg "$out"/screen_transition.ogg "$out"/customer_becomes_annoyed.ogg "$out"/customer_becomes_angry.ogg "$out"/coin[1-9].ogg \
  "$out"/1star_score_reached.ogg "$out"/2star_score_reached.ogg "$out"/3star_score_reached.ogg \
  "$out"/level_completed.ogg "$out"/level_failed.ogg "$music"/play.ogg "$out"/product_upgrade.ogg \
  "$out"/map_level_complete.ogg "$out"/map_level_unlock.ogg "$out"/map_avatar_move.ogg \
  "$out"/map_avatar_stop.ogg "$out"/trophy_unlocked.ogg "$music"/map_theme.ogg "$out"/bell.ogg
