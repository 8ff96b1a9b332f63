// The page around the show: a start screen until the viewer's click, which the browser needs before any
// sound, then the show as a player (controls.js) with its music, from the start or from the moment that the
// address names (#t=SECONDS); or, with ?at=SECONDS, one frame of the show drawn with no sound and no click,
// for checking (the title becomes "ready"). Once ready, a service worker (sw.js) keeps the page's files for
// visits without the network; while it plays, the system's media controls (media-session.js) show and steer
// it. The load's steps leave performance marks (`runtime`: the WebAssembly and the packed data/ in place;
// `scenes`: every scene loaded and the GL warmed up; `music`: the track decoded; `ready`), which the page's
// measure reads.
'use strict';
(function () {
  const kMusicPath = 'data/muzon_dlya_tarvik.ogg';
  const kRestartSeconds = 3; // "previous scene" within this long of a scene's start goes to the one before
  const kTakeOver = 'take over'; // what lets a waiting service worker serve at once (sw.js)
  const params = new URLSearchParams(location.search);
  const at = params.get('at');
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('canvas');
  const screen = document.getElementById('screen');
  const prompt = document.getElementById('prompt');
  let audio = null;
  let decoding = null;    // a promise of the decoded track, null when it cannot be decoded
  let music = null;       // the decoded track
  let volume = null;      // its gain: 0 when muted
  let source = null;      // the music playing now, if any
  let sourceStart = null; // {context: audio time, offset: music seconds} when `source` started
  let timeline = null;    // {tickSeconds, endTick, scenes: [{firstTick, name}]}
  let started = false;
  let ended = false;
  let paused = false;
  let muted = false;

  function say(text, kind) {
    prompt.textContent = text;
    screen.className = kind || '';
    screen.hidden = false;
  }

  function hasWebGl() {
    try {
      const probe = document.createElement('canvas');
      return !!(probe.getContext('webgl') || probe.getContext('experimental-webgl'));
    } catch (e) {
      return false;
    }
  }

  // The moment that the address names, in seconds, or null.
  function linkedSeconds() {
    const match = /^#t=(\d+(?:\.\d*)?)$/.exec(location.hash);
    return match ? Number(match[1]) : null;
  }

  function secondsOf(tick) {
    return tick * timeline.tickSeconds;
  }

  // The address names the moment on screen, so that copying it shares that moment; returns the address.
  function linkHere() {
    const seconds = Number(secondsOf(Module._ShowTick()).toFixed(3));
    history.replaceState(null, '', '#t=' + seconds);
    return location.href;
  }

  // The player's state changed: the controls and the system's media controls follow.
  function changed() {
    controls.update();
    session.update();
  }

  function stopMusic() {
    if (!source)
      return;
    source.stop();
    source = null;
  }

  // A buffer source plays once: every seek or resume starts a new one at the show's time.
  function startMusic() {
    stopMusic();
    const offset = secondsOf(Module._ShowTick());
    source = audio.createBufferSource();
    source.buffer = music;
    source.connect(volume);
    source.start(0, Math.min(offset, music.duration));
    sourceStart = {context: audio.currentTime, offset: offset};
  }

  // The show runs on from the tick on the canvas, following the music.
  function run() {
    Module._PlayShow();
    startMusic();
  }

  const player = {
    get timeline() { return timeline; },
    get tick() { return Module._ShowTick(); },
    get paused() { return paused; },
    get muted() { return muted; },
    get playing() { return started && !ended; },
    // The index of the scene that `tick` falls in.
    sceneAt(tick) {
      const scenes = timeline.scenes;
      let scene = 0;
      while (scene + 1 < scenes.length && scenes[scene + 1].firstTick <= tick)
        ++scene;
      return scene;
    },
    // Where the music is heard now, in seconds of the track, or null while it is silent. The context's clock
    // moves in steps of its audio buffers; its output timestamp places the sound on the page's clock.
    musicSeconds() {
      if (!source)
        return null;
      const stamp = audio.getOutputTimestamp();
      const heard = stamp.performanceTime > 0
          ? stamp.contextTime + (performance.now() - stamp.performanceTime) / 1000 : audio.currentTime;
      return sourceStart.offset + heard - sourceStart.context;
    },
    // Where the music started after the latest seek or resume, in seconds of the track, or null.
    get musicStart() {
      return source ? sourceStart.offset : null;
    },
    // To the frame of `tick`, or the nearest frame of the show.
    seek(tick) {
      if (!this.playing)
        return;
      stopMusic();
      Module._SeekShow(Math.round(tick));
      if (!paused)
        run();
      linkHere();
      changed();
    },
    seekSeconds(seconds) {
      this.seek(Module._TickNearest(seconds));
    },
    // By `seconds` of show time, back where negative.
    skip(seconds) {
      this.seek(this.tick + Math.round(seconds / timeline.tickSeconds));
    },
    // To the start of the scene on the screen, or of the one before within the first seconds of a scene.
    previousScene() {
      const scene = this.sceneAt(this.tick);
      const into = (this.tick - timeline.scenes[scene].firstTick) * timeline.tickSeconds;
      this.seek(timeline.scenes[into > kRestartSeconds || scene === 0 ? scene : scene - 1].firstTick);
    },
    // To the start of the next scene; the last scene has none.
    nextScene() {
      const scene = this.sceneAt(this.tick) + 1;
      if (scene < timeline.scenes.length)
        this.seek(timeline.scenes[scene].firstTick);
    },
    // One tick forward or back, while paused.
    step(ticks) {
      if (!this.playing || !paused)
        return;
      if (ticks > 0)
        Module._StepShow();
      else
        Module._SeekShow(Module._ShowTick() + ticks);
      if (ended)
        return; // a step past the last frame ended the show: the address stays cleared
      linkHere();
      changed();
    },
    setPaused(pause) {
      if (!this.playing || pause == paused)
        return;
      paused = pause;
      document.body.classList.toggle('paused', paused);
      if (paused) {
        Module._PauseShow();
        stopMusic();
        linkHere();
      } else {
        run();
      }
      changed();
    },
    setMuted(mute) {
      muted = mute;
      document.body.classList.toggle('muted', muted);
      if (volume)
        volume.gain.value = muted ? 0 : 1;
    },
    toggleFullscreen() {
      if (document.fullscreenElement)
        document.exitFullscreen();
      else if (stage.requestFullscreen)
        stage.requestFullscreen().catch(() => {});
    },
    // The address of the moment on the screen.
    link: linkHere,
    // Escape: the show ends as the native show ends on it.
    end() {
      if (this.playing)
        Module._QuitShow();
    },
  };
  window.player = player;
  // A ?at= frame never plays: it has nothing to share and nothing for the system's media controls.
  const frameOnly = at !== null;
  const controls = window.showControls(player, frameOnly ? () => {} : window.showSharing(player));
  const session = frameOnly ? {start() {}, update() {}, end() {}} : window.showMediaSession(player);

  function start() {
    if (!music || started)
      return;
    screen.onclick = null;
    audio.resume().then(() => {
      started = true;
      screen.hidden = true;
      document.body.classList.add('playing');
      const linked = linkedSeconds();
      if (linked !== null && linked > 0)
        Module._SeekShow(Module._TickNearest(linked));
      run();
      controls.show();
      session.start();
    });
  }

  // The packed data/ is in place: the music decodes on the browser's own threads while the scenes load.
  function decodeMusic() {
    audio = Module.audio = new AudioContext();
    volume = audio.createGain();
    volume.connect(audio.destination);
    try {
      decoding = audio.decodeAudioData(Module.FS.readFile(kMusicPath).buffer).then(decoded => {
        performance.mark('music');
        return decoded;
      }, () => null);
    } catch (missing) {
      decoding = Promise.resolve(null);
    }
  }

  // The page's files kept for the next visit, which then needs no network. The worker fetches them once the
  // page is ready, from what the browser kept of this visit where it can; a ?at= frame leaves it be.
  function keepForOffline() {
    if (!('serviceWorker' in navigator))
      return;
    navigator.serviceWorker.register('sw.js').then(registration => {
      const watch = worker => worker.addEventListener('statechange', () => takeNewBuild(registration));
      if (registration.installing)
        watch(registration.installing);
      registration.addEventListener('updatefound', () => watch(registration.installing));
      takeNewBuild(registration);
    }).catch(refused => console.warn('No offline copy: ' + refused));
  }

  // A new build, kept whole, waits until no page of the old one is open, which an open tab or app window
  // would put off for ever. While the viewer has not started, this page lets the new build take over and
  // comes back whole from it.
  function takeNewBuild(registration) {
    if (started || !registration.waiting || !navigator.serviceWorker.controller)
      return;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (!started)
        location.reload();
    }, {once: true});
    registration.waiting.postMessage(kTakeOver);
  }

  // Every scene loaded: once the music is decoded too, the viewer may start.
  function onShowReady() {
    performance.mark('scenes');
    timeline = JSON.parse(Module.ccall('ShowTimeline', 'string'));
    decoding.then(decoded => {
      if (!decoded)
        return say('Unable to load music', 'error');
      music = decoded;
      say(matchMedia('(pointer: coarse)').matches ? 'tap to start' : 'click to start', 'ready');
      performance.mark('ready');
      screen.onclick = start;
      keepForOffline();
    });
  }

  function onShowEnd() {
    ended = true;
    stopMusic();
    controls.hide();
    session.end();
    document.body.classList.remove('playing');
    history.replaceState(null, '', location.pathname + location.search);
    if (document.fullscreenElement)
      document.exitFullscreen();
    say('the end \u2014 click to watch again', 'ready');
    screen.onclick = () => location.reload();
  }

  if (at !== null)
    document.body.classList.add('frame');
  document.addEventListener('keydown', event => {
    if (at !== null || event.ctrlKey || event.altKey || event.metaKey)
      return; // the browser's own keys
    if (!started && (event.code === 'Space' || event.code === 'Enter')) {
      start();
      event.preventDefault();
    } else if (controls.handleKey(event)) {
      event.preventDefault();
    }
  });
  window.addEventListener('hashchange', () => {
    const linked = linkedSeconds();
    if (linked !== null)
      player.seekSeconds(linked);
  });
  if (!hasWebGl()) {
    say('This browser cannot draw with WebGL, which the show needs.', 'error');
    document.title = 'no WebGL';
    return;
  }

  window.Module = {
    canvas: canvas,
    arguments: at !== null ? ['--at', at] : params.has('measure') ? ['--measure'] : [],
    doNotCaptureKeyboard: true, // the page hears the keys; the rest stay the browser's
    print: text => console.log(text),
    printErr: text => console.warn(text),
    onRuntimeInitialized: () => {
      performance.mark('runtime');
      if (at === null)
        decodeMusic();
    },
    onShowReady: onShowReady,
    musicSeconds: () => player.musicSeconds(),
    onShowEnd: onShowEnd,
    onAbort: what => say('The show stopped: ' + what, 'error'),
  };
  const script = document.createElement('script');
  script.src = 'show.js';
  script.onerror = () => say('Could not load the show.', 'error');
  document.body.appendChild(script);
})();
