// The show in the system's media controls (a keyboard's media keys, a headset's button, the lock screen, the
// browser's media hub): what plays, with a frame of the show as its picture, where it stands, and the
// actions that the controls send, which go to the player: play, pause, seeks by ten seconds or to any
// moment, and the scenes as tracks.
'use strict';
window.showMediaSession = function (player) {
  const kSkipSeconds = 10;
  const kArtworkSizes = [96, 192, 256, 512];
  const kSilenceRate = 8000;  // samples a second
  const kSilenceSeconds = 6;  // longer than the 5 s under which a sound counts as a short effect, not media
  const session = navigator.mediaSession;
  if (!session || !window.MediaMetadata)
    return {start() {}, update() {}, end() {}};

  // Browsers hand the system's controls to a page while one of its media elements plays. The music plays
  // through the page's audio graph, so a silent element holds that place, playing and paused with the show.
  function silence() {
    const samples = kSilenceRate * kSilenceSeconds;
    const wav = new DataView(new ArrayBuffer(44 + samples));
    const text = (at, word) => [...word].forEach((letter, i) => wav.setUint8(at + i, letter.charCodeAt(0)));
    text(0, 'RIFF');
    wav.setUint32(4, 36 + samples, true);
    text(8, 'WAVEfmt ');
    wav.setUint32(16, 16, true);          // the format chunk's size
    wav.setUint16(20, 1, true);           // PCM
    wav.setUint16(22, 1, true);           // mono
    wav.setUint32(24, kSilenceRate, true);
    wav.setUint32(28, kSilenceRate, true); // bytes a second
    wav.setUint16(32, 1, true);           // bytes a sample
    wav.setUint16(34, 8, true);           // bits a sample, unsigned: 128 is silence
    text(36, 'data');
    wav.setUint32(40, samples, true);
    new Uint8Array(wav.buffer, 44).fill(128);
    return URL.createObjectURL(new Blob([wav], {type: 'audio/wav'}));
  }
  const presence = new Audio(silence());
  presence.loop = true;

  const seconds = tick => tick * player.timeline.tickSeconds;
  const actions = {
    play: () => player.setPaused(false),
    pause: () => player.setPaused(true),
    seekbackward: details => player.skip(-(details.seekOffset || kSkipSeconds)),
    seekforward: details => player.skip(details.seekOffset || kSkipSeconds),
    seekto: details => player.seekSeconds(details.seekTime),
    previoustrack: () => player.previousScene(),
    nexttrack: () => player.nextScene(),
  };

  function setHandlers(handlers) {
    for (const action of Object.keys(actions)) {
      try {
        session.setActionHandler(action, handlers ? handlers[action] : null);
      } catch (unknown) {
        // an action this browser does not offer
      }
    }
  }

  // Where the show stands, after every play, pause, seek and step.
  function update() {
    if (!player.playing)
      return;
    session.playbackState = player.paused ? 'paused' : 'playing';
    if (player.paused)
      presence.pause();
    else
      presence.play().catch(() => {});
    const duration = seconds(player.timeline.endTick);
    session.setPositionState({duration: duration, playbackRate: 1,
                              position: Math.min(seconds(player.tick), duration)});
  }

  function start() {
    session.metadata = new MediaMetadata({
      title: document.title,
      artist: 'the vrolp makers',
      album: 'vrolp',
      artwork: kArtworkSizes.map(size => ({src: 'artwork/' + size + 'x' + size + '.png',
                                          sizes: size + 'x' + size, type: 'image/png'})),
    });
    setHandlers(actions);
    update();
  }

  function end() {
    presence.pause();
    setHandlers(null);
    session.metadata = null;
    session.playbackState = 'none';
    session.setPositionState();
  }

  return {start: start, update: update, end: end};
};
