#!/usr/bin/env bash
# Synthesises the demo game's sounds with sox: the two button sounds of the sound bank and
# the short main theme. Everything is mono Ogg Vorbis at the lowest quality so that the
# files stay small. The output is deterministic (no dither, repeatable mode), so running
# the script again reproduces the committed files.
#
# Usage: tools/sfxgen/make_sounds.sh [output folder]   (default: demos/wv1/data/sounds)
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/demos/wv1/data/sounds}"
command -v sox >/dev/null || { echo "make_sounds: sox is not installed (scripts/setup.sh installs it)" >&2; exit 1; }
mkdir -p "$out"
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
encode_ogg "$work/theme.wav" "$out/theme_main.ogg"

ls -l "$out"/button_press.ogg "$out"/button_over.ogg "$out"/theme_main.ogg
