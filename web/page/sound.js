// The game's tones: one square-wave oscillator through Web Audio, started by the first key or tap
// (browsers start no sound before). The page keeps the level it last asked for and works out where
// a fade stands itself: a gain read back from the browser is not to be trusted once its schedule has
// been cancelled (one browser then reads 1, and the next tone would start from full volume).
"use strict";

(function (Q) {
  const VOLUME = 0.06;
  const FADE_S = 0.003;             // each edge of a tone, so that nothing clicks

  let audio = null;
  let gain = null;
  let oscillator = null;
  let fade = { from: 0, to: 0, start: 0, end: 0 };
  function levelAt(time) {
    if (time >= fade.end) return fade.to;
    if (time <= fade.start) return fade.from;
    return fade.from + ((fade.to - fade.from) * (time - fade.start)) / (fade.end - fade.start);
  }
  function startAudio() {
    if (Q.start.options.silent || audio) {
      // A context being closed by a reload refuses to resume: nothing to do then.
      if (audio && audio.state === "suspended") audio.resume().catch(() => {});
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    gain = audio.createGain();
    gain.gain.value = 0;
    gain.gain.setValueAtTime(0, 0);
    gain.connect(audio.destination);
    oscillator = audio.createOscillator();
    oscillator.type = "square";
    oscillator.connect(gain);
    oscillator.start();
  }
  function tone(hz) {
    if (!audio) return;
    const now = audio.currentTime;
    const from = levelAt(now);
    const to = hz > 0 ? VOLUME : 0;
    gain.gain.cancelScheduledValues(now);
    gain.gain.setValueAtTime(from, now);
    if (hz > 0) oscillator.frequency.setValueAtTime(hz, now);
    gain.gain.linearRampToValueAtTime(to, now + FADE_S);
    fade = { from, to, start: now, end: now + FADE_S };
  }

  Q.sound = { startAudio, tone };
})(window.quendarModules);
