// The player's controls: play/pause, the timeline with the scenes as chapters, the time, share, the keys'
// help, mute and full screen, by pointer, touch and keys. They show while the pointer moves and go after a
// while of stillness, so that they never stay over the picture; on a portrait screen they sit below it and
// stay. The keys are those of the common video players, listed in the help that "?" opens.
'use strict';
window.showControls = function (player, shareMoment) {
  const kStillMs = 2000;
  const kArrowSeconds = 5;
  const kJumpSeconds = 10;
  const element = id => document.getElementById(id);
  const bar = element('controls');
  const timelineBar = element('timeline');
  const chapters = element('chapters');
  const played = element('played');
  const playhead = element('playhead');
  const tip = element('tip');
  const clock = element('clock');
  const canvas = element('canvas');
  let stillTimer = 0;
  let dragTick = null; // where the playhead is being dragged to, in ticks
  let built = false;

  function clockText(seconds) {
    const whole = Math.floor(seconds);
    return Math.floor(whole / 60) + ':' + String(whole % 60).padStart(2, '0');
  }

  function share(tick) {
    return Math.min(1, Math.max(0, tick / player.timeline.endTick)) * 100 + '%';
  }

  function build() {
    const timeline = player.timeline;
    timeline.scenes.forEach((scene, index) => {
      const next = index + 1 < timeline.scenes.length ? timeline.scenes[index + 1].firstTick : timeline.endTick;
      const chapter = document.createElement('div');
      chapter.className = 'chapter';
      chapter.style.left = share(scene.firstTick);
      chapter.style.width = 'calc(' + share(next) + ' - ' + share(scene.firstTick) + ')';
      chapters.appendChild(chapter);
    });
    built = true;
  }

  function update() {
    if (!built)
      return;
    const tick = dragTick !== null ? dragTick : player.tick;
    played.style.width = share(tick);
    playhead.style.left = share(tick);
    const total = player.timeline.endTick * player.timeline.tickSeconds;
    clock.textContent = clockText(tick * player.timeline.tickSeconds) + ' / ' + clockText(Math.round(total));
    timelineBar.setAttribute('aria-valuetext', clockText(tick * player.timeline.tickSeconds));
  }

  function follow() {
    if (player.playing && !player.paused)
      update();
    requestAnimationFrame(follow);
  }

  // Pixel art scaled up stays in crisp blocks; scaled down, smoothing keeps its detail.
  function chooseScaling() {
    const scale = canvas.getBoundingClientRect().width * devicePixelRatio / canvas.width;
    canvas.classList.toggle('crisp', scale >= 1);
  }

  function show() {
    if (!player.playing)
      return;
    if (!built)
      build();
    bar.hidden = false;
    document.body.classList.remove('still');
    clearTimeout(stillTimer);
    stillTimer = setTimeout(() => {
      if (dragTick === null)
        document.body.classList.add('still');
    }, kStillMs);
    update();
  }

  function hide() {
    clearTimeout(stillTimer);
    bar.hidden = true;
  }

  function tickAtPointer(event) {
    const box = timelineBar.getBoundingClientRect();
    const share = Math.min(1, Math.max(0, (event.clientX - box.left) / box.width));
    return Math.round(share * player.timeline.endTick);
  }

  function showTip(tick, event) {
    const box = timelineBar.getBoundingClientRect();
    tip.hidden = false;
    tip.style.left = event.clientX - box.left + 'px';
    tip.textContent = player.timeline.scenes[player.sceneAt(tick)].name + ' \u00b7 ' +
        clockText(tick * player.timeline.tickSeconds);
  }

  timelineBar.addEventListener('pointerdown', event => {
    timelineBar.setPointerCapture(event.pointerId);
    dragTick = tickAtPointer(event);
    showTip(dragTick, event);
    update();
  });
  timelineBar.addEventListener('pointermove', event => {
    const tick = tickAtPointer(event);
    if (dragTick !== null) {
      dragTick = tick;
      update();
    }
    showTip(tick, event);
  });
  timelineBar.addEventListener('pointerup', () => {
    if (dragTick === null)
      return;
    const tick = dragTick;
    dragTick = null;
    player.seek(tick);
    show();
  });
  timelineBar.addEventListener('pointercancel', () => {
    dragTick = null;
    update();
  });
  timelineBar.addEventListener('pointerleave', () => {
    if (dragTick === null)
      tip.hidden = true;
  });

  // A button keeps no focus: Space stays the player's key, not the button's.
  const onPress = (id, action) => {
    element(id).addEventListener('pointerdown', event => event.preventDefault());
    element(id).onclick = action;
  };
  onPress('play', () => player.setPaused(!player.paused));
  onPress('mute', () => player.setMuted(!player.muted));
  onPress('fullscreen', () => player.toggleFullscreen());
  onPress('share', shareMoment);
  onPress('help-button', () => toggleHelp());
  const stage = element('stage');
  stage.addEventListener('pointermove', show);
  // A tap or click on the picture: on a touch screen the first brings the controls back; then it pauses
  // and resumes.
  const view = element('view');
  view.addEventListener('pointerup', event => {
    if (!player.playing || event.target !== view)
      return;
    const hidden = document.body.classList.contains('still');
    show();
    if (event.pointerType !== 'touch' || !hidden)
      player.setPaused(!player.paused);
  });
  window.addEventListener('resize', chooseScaling);
  document.addEventListener('fullscreenchange', chooseScaling);
  chooseScaling();
  requestAnimationFrame(follow);

  // The player's keys, by their place on the keyboard (a Shift+ entry wants Shift held), as the help lists
  // them; `always` ones work before the show starts too.
  const digitCodes = {};
  for (let digit = 0; digit <= 9; ++digit)
    digitCodes['Digit' + digit] = digitCodes['Numpad' + digit] = digit;
  const kKeys = [
    {keys: 'Space  K', does: 'play, pause', codes: {Space: null, KeyK: null},
     act: () => player.setPaused(!player.paused)},
    {keys: '\u2190  \u2192', does: kArrowSeconds + ' s back, forward',
     codes: {ArrowLeft: -kArrowSeconds, ArrowRight: kArrowSeconds}, act: seconds => player.skip(seconds)},
    {keys: 'J  L', does: kJumpSeconds + ' s back, forward', codes: {KeyJ: -kJumpSeconds, KeyL: kJumpSeconds},
     act: seconds => player.skip(seconds)},
    {keys: ',  .', does: 'one frame back, forward (paused)', codes: {Comma: -1, Period: 1},
     act: ticks => player.step(ticks)},
    {keys: 'Shift+P  Shift+N', does: 'previous, next scene', codes: {'Shift+KeyP': -1, 'Shift+KeyN': 1},
     act: step => step < 0 ? player.previousScene() : player.nextScene()},
    {keys: 'Home  End', does: 'the start, the last frame', codes: {Home: 0, End: 1},
     act: last => player.seek(last * (player.timeline.endTick - 1))},
    {keys: '0 \u2026 9', does: 'that tenth of the show', codes: digitCodes,
     act: digit => player.seek(player.timeline.endTick * digit / 10)},
    {keys: 'S', does: 'copy a link to this moment', codes: {KeyS: null}, act: shareMoment},
    {keys: 'M', does: 'mute', codes: {KeyM: null}, act: () => player.setMuted(!player.muted)},
    {keys: 'F', does: 'full screen', codes: {KeyF: null}, act: () => player.toggleFullscreen(), always: true},
    {keys: '?', does: 'this help', codes: {'?': null}, act: () => toggleHelp(), always: true},
    {keys: 'Esc', does: 'end the show', codes: {Escape: null}, act: () => player.end()},
  ];

  const help = element('help');
  kKeys.forEach(entry => {
    const row = help.querySelector('tbody').insertRow();
    row.insertCell().textContent = entry.keys;
    row.insertCell().textContent = entry.does;
  });

  function toggleHelp(open = help.hidden) {
    help.hidden = !open;
  }
  help.onclick = () => toggleHelp(false);

  // True when the key was one of the player's.
  function handleKey(event) {
    if (event.code === 'Escape' && !help.hidden) {
      toggleHelp(false);
      return true;
    }
    // "?" wherever the keyboard puts it; the others by their place.
    const code = event.key === '?' ? '?' : (event.shiftKey ? 'Shift+' : '') + event.code;
    const entry = kKeys.find(candidate => code in candidate.codes);
    if (!entry || !(entry.always || player.playing))
      return false;
    entry.act(entry.codes[code]);
    if (player.playing && code !== 'Escape')
      show();
    return true;
  }

  return {show: show, hide: hide, update: update, handleKey: handleKey};
};
