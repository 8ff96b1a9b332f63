// The page around the show: a start screen until the viewer's click, which the browser needs before any
// sound, then the show with its music from the start; or, with ?at=SECONDS, one frame of the show drawn
// with no sound and no click, for checking (the title becomes "ready").
'use strict';
(function () {
  const kMusicPath = 'data/muzon_dlya_tarvik.ogg';
  const params = new URLSearchParams(location.search);
  const at = params.get('at');
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('canvas');
  const screen = document.getElementById('screen');
  const prompt = document.getElementById('prompt');
  let audio = null;
  let music = null;
  let source = null;

  function say(text, kind) {
    prompt.textContent = text;
    screen.className = kind || '';
    screen.hidden = false;
    document.body.classList.remove('playing');
  }

  function hasWebGl() {
    try {
      const probe = document.createElement('canvas');
      return !!(probe.getContext('webgl') || probe.getContext('experimental-webgl'));
    } catch (e) {
      return false;
    }
  }

  function toggleFullscreen() {
    if (document.fullscreenElement)
      document.exitFullscreen();
    else if (stage.requestFullscreen)
      stage.requestFullscreen().catch(() => {});
  }

  function start() {
    if (!music || source)
      return;
    screen.onclick = null;
    audio.resume().then(() => {
      source = audio.createBufferSource();
      source.buffer = music;
      source.connect(audio.destination);
      source.start();
      screen.hidden = true;
      document.body.classList.add('playing');
      Module._StartShow();
    });
  }

  // The runtime is up and every scene loaded: the music is decoded before the viewer may start.
  function onShowReady() {
    audio = Module.audio = new AudioContext();
    const bytes = Module.FS.readFile(kMusicPath);
    audio.decodeAudioData(bytes.buffer).then(decoded => {
      music = decoded;
      say('click to start', 'ready');
      screen.onclick = start;
    }, () => say('Unable to load music', 'error'));
  }

  function onShowEnd() {
    if (source)
      source.stop();
    if (document.fullscreenElement)
      document.exitFullscreen();
    say('the end \u2014 click to watch again', 'ready');
    screen.onclick = () => location.reload();
  }

  if (at !== null)
    document.body.classList.add('frame');
  document.getElementById('fullscreen').onclick = toggleFullscreen;
  document.addEventListener('keydown', event => {
    if (event.code === 'KeyF' && at === null)
      toggleFullscreen();
  });
  if (!hasWebGl()) {
    say('This browser cannot draw with WebGL, which the show needs.', 'error');
    document.title = 'no WebGL';
    return;
  }

  window.Module = {
    canvas: canvas,
    arguments: at !== null ? ['--at', at] : params.has('measure') ? ['--measure'] : [],
    print: text => console.log(text),
    printErr: text => console.warn(text),
    onShowReady: onShowReady,
    onShowEnd: onShowEnd,
    onAbort: what => say('The show stopped: ' + what, 'error'),
  };
  const script = document.createElement('script');
  script.src = 'show.js';
  script.onerror = () => say('Could not load the show.', 'error');
  document.body.appendChild(script);
})();
