// The page side of the web backend (prepended to the game's script): the
// canvas element, keyboard and pointer-lock mouse, touch controls, gamepads,
// Web Audio, the message-box overlay, and the browser storage that keeps saved files.
Module.zarvoWeb = (function () {
  var ZW = {};
  var queue = [];             // input records for the next event pass
  var hideNotice = false;     // the page was hidden: the game saves its settings
  var wake = null;            // resolves the wait of the current event pass
  var lastEscape = -1e9;      // when a real Escape key-down last came in
  var box = null;             // the open message box, if any

  // The game's virtual-key codes by the browser's physical key code.
  var codes = {
    Backspace: 8, Tab: 9, Enter: 13, NumpadEnter: 13, Pause: 19, CapsLock: 20, Escape: 27, Space: 32,
    PageUp: 33, PageDown: 34, End: 35, Home: 36, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40,
    Insert: 45, Delete: 46, NumpadMultiply: 106, NumpadAdd: 107, NumpadSubtract: 109, NumpadDecimal: 110,
    NumpadDivide: 111, NumLock: 144, ScrollLock: 145, ShiftLeft: 160, ShiftRight: 161, ControlLeft: 162,
    ControlRight: 163, AltLeft: 164, AltRight: 165, Semicolon: 186, Equal: 187, Comma: 188, Minus: 189,
    Period: 190, Slash: 191, Backquote: 192, BracketLeft: 219, Backslash: 220, BracketRight: 221, Quote: 222,
    IntlBackslash: 226
  };
  for (var i = 0; i < 26; i++) codes['Key' + String.fromCharCode(65 + i)] = 65 + i;
  for (var d = 0; d < 10; d++) { codes['Digit' + d] = 48 + d; codes['Numpad' + d] = 96 + d; }
  for (var f = 1; f <= 12; f++) codes['F' + f] = 111 + f;
  // F9 is a second Escape: with the pointer locked the browser keeps Escape to itself.
  ZW.escapeStandIn = 'F9';
  // Keys the browser keeps: reload, full screen, developer tools, and Ctrl combinations.
  var browserKeys = { F5: 1, F11: 1, F12: 1 };

  function canvas() { return document.getElementById('screen'); }
  function shiftBits(e) { return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0); }
  function push(kind, a, b, c) { queue.push(kind, a | 0, b | 0, c | 0); }

  ZW.vkOf = function (code) { return code === ZW.escapeStandIn ? 27 : (codes[code] || 0); };

  function onKey(e) {
    ZW.startAudio();
    if (box) { box.key(e); e.preventDefault(); return; }
    var vk = ZW.vkOf(e.code);
    if (!vk) return;
    if (browserKeys[e.code] || ((e.ctrlKey || e.metaKey) && /^Key[RTWLN]$/.test(e.code))) return;
    e.preventDefault();
    if (e.type === 'keydown') {
      if (vk === 27) lastEscape = performance.now();
      push(1, vk, shiftBits(e), 0);
    } else {
      push(2, vk, 0, 0);
    }
  }
  window.addEventListener('keydown', onKey, true);
  window.addEventListener('keyup', onKey, true);
  window.addEventListener('blur', function () { push(5, 0, 0, 0); });

  // The mouse: relative motion while the pointer is locked to the canvas.
  var buttonBits = [1, 4, 2];  // browser 0 left, 1 middle, 2 right
  window.addEventListener('mousemove', function (e) {
    if (document.pointerLockElement === canvas()) push(3, e.movementX, e.movementY, 0);
  });
  window.addEventListener('mousedown', function (e) {
    ZW.startAudio();
    var c = canvas();
    if (box || e.target !== c) return;  // the page's own buttons are no game input
    if (document.pointerLockElement !== c && c.requestPointerLock) c.requestPointerLock();
    if (e.button <= 2) push(4, buttonBits[e.button], 1, 0);
    e.preventDefault();
  });
  window.addEventListener('mouseup', function (e) { if (!box && e.button <= 2) push(4, buttonBits[e.button], 0, 0); });
  window.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  // Escape that the browser used to leave the pointer lock still opens the game's menu.
  var locked = false;
  document.addEventListener('pointerlockchange', function () {
    var now = document.pointerLockElement === canvas();
    if (locked && !now && !box && !document.hidden && performance.now() - lastEscape > 250) {
      push(1, 27, 0, 0);
      push(2, 27, 0, 0);
    }
    locked = now;
  });

  // The page hidden or left: save now, as a closed tab never runs the shutdown.
  function onHide() {
    if (!document.hidden) return;
    hideNotice = true;
    if (wake) wake();
  }
  document.addEventListener('visibilitychange', onHide);
  window.addEventListener('pagehide', function () { hideNotice = true; if (wake) wake(); });

  ZW.takeInput = function (at, max) {
    stickMotion();
    var n = Math.min(max, queue.length / 4);
    for (var i = 0; i < n * 4; i++) HEAP32[at + i] = queue[i];
    queue.splice(0, n * 4);
    return n;
  };
  ZW.takeHideNotice = function () { var h = hideNotice; hideNotice = false; return h ? 1 : 0; };

  // One event pass per animation frame; a hidden page gets no frames, so a
  // timer keeps the game going there (slowly, as browsers throttle it).
  ZW.nextFrame = function () {
    return new Promise(function (resolve) {
      var done = false;
      wake = function () { if (!done) { done = true; wake = null; resolve(); } };
      if (document.hidden) setTimeout(wake, 100); else requestAnimationFrame(wake);
      if (audio) ZW.prepareSounds(1);
    });
  };

  // The picture: one putImageData per pass of the rectangle that changed.
  // A presenter draws RGBA pixels (a view of w0 x h0) onto one canvas element.
  ZW.makePresenter = function (c) {
    var image = null, source = null, ctx = null;
    return function (pixels, w0, h0, x, y, w, h) {
      if (c.width !== w0 || c.height !== h0) { c.width = w0; c.height = h0; ctx = null; }
      if (!ctx) ctx = c.getContext('2d', { alpha: false });
      if (!image || source !== pixels || image.width !== w0 || image.height !== h0) {
        image = new ImageData(pixels, w0, h0);
        source = pixels;
      }
      ctx.putImageData(image, 0, 0, x, y, w, h);
    };
  };
  var presenter = null, view = null;
  ZW.present = function (ptr, w0, h0, x, y, w, h) {
    var c = canvas();
    if (!c) return;
    if (!presenter) presenter = ZW.makePresenter(c);
    // The view over the game's memory is made again when the memory grew or the canvas moved.
    if (!view || view.buffer !== HEAPU8.buffer || view.byteOffset !== ptr || view.length !== w0 * h0 * 4)
      view = new Uint8ClampedArray(HEAPU8.buffer, ptr, w0 * h0 * 4);
    presenter(view, w0, h0, x, y, w, h);
    ZW.presented = (ZW.presented || 0) + 1;
  };
  ZW.setOffset = function (x, y, w0, h0) {
    var c = canvas();
    if (c) c.style.transform = (x || y) ? 'translate(' + (100 * x / w0) + '%,' + (100 * y / h0) + '%)' : '';
  };

  // A touch screen: the page shows touch controls and plays turned sideways.
  ZW.touchScreen = function () { return navigator.maxTouchPoints > 0 || 'ontouchstart' in window; };
  // The room for the picture, in CSS pixels; a touch screen held upright counts as turned.
  ZW.pageSize = function (at) {
    var stage = document.getElementById('stage') || document.body;
    var w = stage.clientWidth || window.innerWidth, h = stage.clientHeight || window.innerHeight;
    if (ZW.touchScreen() && h > w) { var t = w; w = h; h = t; }
    HEAP32[at] = w; HEAP32[at + 1] = h;
  };

  // Gamepads as the game's joysticks: raw axes (-1..1) and button bits; for a
  // pad with the standard mapping its triggers' travel too (the game reorders
  // its buttons into its own standard layout).
  // The touch controls of a player on a joystick are one more pad (index
  // kTouchPad + player), shown from their first touch as a browser shows a real one.
  var kTouchPad = 16;
  function pads() {
    var list = navigator.getGamepads ? Array.prototype.slice.call(navigator.getGamepads()) : [];
    for (var p = 0; p < kTouchSides; p++)
      if (touchPads[p].shown && playerType(p) === 1) list[kTouchPad + p] = touchPads[p];
    return list;
  }
  ZW.listPads = function (at, max) {
    var list = pads(), n = 0;
    for (var i = 0; i < list.length && n < max; i++) if (list[i] && list[i].connected) HEAP32[at + n++] = i;
    return n;
  };
  ZW.readPad = function (slot, axesAt, infoAt) {
    var p = pads()[slot];
    if (!p || !p.connected) return 0;
    for (var a = 0; a < 6; a++) HEAPF32[axesAt + a] = a < p.axes.length ? p.axes[a] : 0;
    var bits = 0;
    for (var b = 0; b < p.buttons.length && b < 32; b++) if (p.buttons[b].pressed) bits |= 1 << b;
    var standard = p.mapping === 'standard';
    for (var t = 0; t < 2; t++) HEAPF32[axesAt + 6 + t] = standard && p.buttons[6 + t] ? p.buttons[6 + t].value : 0;
    HEAP32[infoAt] = p.axes.length; HEAP32[infoAt + 1] = p.buttons.length; HEAP32[infoAt + 2] = bits;
    HEAP32[infoAt + 3] = standard ? 1 : 0;
    return 1;
  };
  ZW.padName = function (slot) { var p = pads()[slot]; return p ? p.id : ''; };

  // Sound: one voice per sound number, left and right gains as the desktop mixer.
  var audio = null, master = null, buffers = {}, voices = {};
  // The page's sound button: everything the game plays goes through one gain, kept between visits.
  var muted = false;
  try { muted = localStorage.getItem('zarvo-sound') === 'off'; } catch (e) {}
  ZW.muted = function () { return muted; };
  ZW.setMuted = function (m) {
    muted = !!m;
    try { localStorage.setItem('zarvo-sound', muted ? 'off' : 'on'); } catch (e) {}
    if (master) master.gain.value = muted ? 0 : 1;
  };
  ZW.audioOpen = function () {
    try {
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return 0;
      if (!audio) {
        audio = new Ctx();
        master = audio.createGain();
        master.gain.value = muted ? 0 : 1;
        master.connect(audio.destination);
      }
      return 1;
    } catch (e) { return 0; }
  };
  // Browsers start sound only after the player's first key or click.
  ZW.startAudio = function () { if (audio && audio.state === 'suspended') audio.resume(); };
  ZW.audioClose = function () { ZW.soundsClear(); };
  // The samples are copied out at once; the audio buffer is made at the first
  // play or in a frame's spare time, which keeps start-up short.
  ZW.soundLoad = function (number, left, right, frames, rate) {
    ZW.soundStop(number);
    buffers[number] = { left: HEAPF32.slice(left, left + frames), right: HEAPF32.slice(right, right + frames),
                        rate: rate, buffer: null };
  };
  // A compressed file the browser decodes; it plays from when it is decoded.
  ZW.soundDecode = function (number, at, size) {
    ZW.soundStop(number);
    var entry = { left: null, right: null, rate: 0, buffer: null };
    buffers[number] = entry;
    var bytes = HEAPU8.slice(at, at + size);
    audio.decodeAudioData(bytes.buffer).then(function (decoded) {
      entry.buffer = decoded;
      ZW.soundsDecoded = (ZW.soundsDecoded || 0) + 1;
    }, function (e) { console.warn('zarvo: sound ' + number + ' could not be decoded', e); });
  };
  function audioBuffer(entry) {
    if (!entry.buffer && entry.left) {
      entry.buffer = audio.createBuffer(2, entry.left.length, entry.rate);
      entry.buffer.getChannelData(0).set(entry.left);
      entry.buffer.getChannelData(1).set(entry.right);
      entry.left = entry.right = null;
    }
    return entry.buffer;
  }
  ZW.prepareSounds = function (count) {
    for (var n in buffers) {
      if (count <= 0) return;
      if (!buffers[n].buffer && buffers[n].left) { audioBuffer(buffers[n]); count--; }
    }
  };
  ZW.soundShare = function (number, source) { ZW.soundStop(number); buffers[number] = buffers[source]; };
  ZW.soundsLoaded = function () { return Object.keys(buffers).length; };
  ZW.soundsClear = function () { for (var n in voices) ZW.soundStop(n); buffers = {}; };
  ZW.soundPlay = function (number, gainLeft, gainRight, loop) {
    var entry = buffers[number];
    var buffer = audio && entry ? audioBuffer(entry) : null;
    if (!buffer) return;
    ZW.soundStop(number);
    var src = audio.createBufferSource();
    src.buffer = buffer;
    src.loop = loop;
    var split = audio.createChannelSplitter(2), merge = audio.createChannelMerger(2);
    var gl = audio.createGain(), gr = audio.createGain();
    gl.gain.value = gainLeft; gr.gain.value = gainRight;
    src.connect(split);
    split.connect(gl, 0); split.connect(gr, 1);
    gl.connect(merge, 0, 0); gr.connect(merge, 0, 1);
    merge.connect(master);
    ZW.soundsPlayed = (ZW.soundsPlayed || 0) + 1;
    var voice = { src: src, ended: false };
    src.onended = function () { voice.ended = true; merge.disconnect(); };
    voices[number] = voice;
    src.start();
  };
  ZW.soundStop = function (number) {
    var v = voices[number];
    if (v && !v.ended) { v.ended = true; try { v.src.stop(); } catch (e) {} }
    delete voices[number];
  };
  // A sound counts as playing from its start call, also while the audio waits for the first key.
  ZW.soundPlaying = function (number) { var v = voices[number]; return v && !v.ended ? 1 : 0; };

  // The program has ended: the page says so, with a way to play again.
  ZW.programEnded = function () {
    if (Module.zarvoEnded !== undefined) return;
    Module.zarvoEnded = 0;
    box = null;
    if (document.exitPointerLock && document.pointerLockElement) document.exitPointerLock();
    if (Module.showEnded) Module.showEnded();
  };

  // The control set in use, read by the game's own reader.
  var controlSet = null, controlSetAt = -1e9;
  ZW.controls = function () {
    if (typeof Module._zarvo_web_controls !== 'function' || !Module.zarvoStarted) return controlSet;
    if (performance.now() - controlSetAt > 500) {
      try { controlSet = JSON.parse(UTF8ToString(Module._zarvo_web_controls())); } catch (e) { console.warn(e); }
      controlSetAt = performance.now();
    }
    return controlSet;
  };
  var names = {};
  for (var c in codes) if (!names[codes[c]]) names[codes[c]] = c.replace(/^Key|^Digit/, '').replace(/^Numpad/, 'Num ')
    .replace(/^Arrow/, '').replace(/(Left|Right)$/, function (m, side) { return c.indexOf('Arrow') === 0 ? side : ' ' + side; });
  var symbols = { 186: ';', 187: '=', 188: ',', 189: '-', 190: '.', 191: '/', 192: '`', 219: '[', 220: '\\', 221: ']', 222: "'",
                  1: 'Mouse left', 2: 'Mouse right', 4: 'Mouse middle', 37: 'Left arrow', 38: 'Up arrow', 39: 'Right arrow', 40: 'Down arrow' };
  ZW.keyName = function (vk) { return symbols[vk] || names[vk] || (vk ? 'key ' + vk : '-'); };
  // One control of a player, as the key panel shows it (0 thrust ... 5 warp).
  ZW.controlName = function (player, k) {
    if (player.type === 1) return 'joystick';
    if (player.type === 2) return 'mouse';
    return ZW.keyName(player.keys[k]);
  };

  // Touch controls, one side per player: player 1's, and on a tablet-sized
  // landscape screen player 2's on the right half beside them. Each control
  // does what the control set gives its player, so the game and its
  // recordings see only keys, a pad and a mouse:
  // - a keyboard player: the bound key held down, as on a keyboard;
  // - a joystick player: a stick in place of left and right, and the other
  //   controls press the set's buttons, on a pad of its own ("Touch
  //   controls", index kTouchPad + player) shown from the first touch as a
  //   browser shows a real pad: no key would reach a joystick player;
  // - a mouse player: the same stick, turned into mouse motion that points
  //   the ship where the stick points (the further out, the faster it
  //   turns), and the controls press the mouse buttons the set binds.
  // Any number of fingers; sliding from one control to the next moves the
  // press. A control's name is its act for player 1 ("thrust") and "2:" and
  // the act for player 2; the shared ones (menu, start, ...) have no player.
  var kTouchSides = 2;
  var kStickDeadZone = 0.2;  // of the stick's travel: less is no steering
  var kMouseReach = 6;       // mouse counts per pass at the stick's full travel
  var actKeys = { thrust: 0, left: 1, right: 2, fire1: 3, fire2: 4, warp: 5 };
  var touchPads = [], stickAt = [];
  for (var sideNo = 0; sideNo < kTouchSides; sideNo++) {
    touchPads.push({ id: 'Touch controls' + (sideNo ? ' ' + (sideNo + 1) : ''), index: kTouchPad + sideNo,
                     connected: true, mapping: '', shown: false, axes: [0, 0],
                     buttons: Array.from({ length: 17 }, function () { return { pressed: false, value: 0 }; }) });
    stickAt.push(null);
  }
  function playerType(p) {  // 0 keyboard, 1 joystick, 2 mouse
    var set = ZW.controls();
    return set && set.players ? set.players[p].type : 0;
  }
  function sideOf(name) {  // the player of a control's name, -1 for a shared one
    if (name.indexOf(':') > 0) return Number(name[0]) - 1;
    return name in actKeys || name === 'stick' ? 0 : -1;
  }
  function actOf(name) { return name.indexOf(':') > 0 ? name.slice(name.indexOf(':') + 1) : name; }
  function control(name) {
    var p = sideOf(name);
    return document.querySelector('#touch ' + (p < 0 ? '' : '.side[data-player="' + p + '"] ') +
                                  '[data-act="' + actOf(name) + '"]');
  }
  // The touch pads of the joystick players whose controls are shown come
  // together, in player order, so that they take the joystick numbers in that order.
  function showTouchPads() {
    var shown = ZW.touchSidesShown();
    for (var p = 0; p < shown; p++) if (playerType(p) === 1) touchPads[p].shown = true;
  }
  function actButtons(p, act) {  // the mask of pad buttons an act holds down (bit n = button n + 1)
    var c = ZW.controls().players[p];
    return { thrust: c.thrustButtons, fire1: c.keys[3], fire2: c.keys[4], warp: c.warpButtons }[act] || 0;
  }
  function padPress(p, act, down) {
    var mask = actButtons(p, act), pad = touchPads[p];
    for (var b = 0; b < pad.buttons.length; b++) if (mask >> b & 1) pad.buttons[b].pressed = down;
  }
  // A stick's deflection: the finger from the centre, its radius the full travel.
  function stickTo(p, t) {
    var x = 0, y = 0, stick = control((p ? p + 1 + ':' : '') + 'stick');
    if (t && stick) {
      var r = stick.getBoundingClientRect(), radius = r.width / 2;
      x = (t.clientX - r.left - radius) / radius;
      y = (t.clientY - r.top - radius) / radius;
      var d = Math.sqrt(x * x + y * y);
      if (d > 1) { x /= d; y /= d; }
    }
    touchPads[p].axes = [x, y];
    stickAt[p] = t ? [x, y] : null;
    var knob = stick && stick.querySelector('.knob');
    if (knob) knob.style.transform = 'translate(' + (x * 60) + '%, ' + (y * 60) + '%)';
  }
  // Each pass, a held stick of a mouse player moves the mouse along it.
  function stickMotion() {
    for (var p = 0; p < kTouchSides; p++) {
      var at = stickAt[p];
      if (!at || box || playerType(p) !== 2 || Math.sqrt(at[0] * at[0] + at[1] * at[1]) < kStickDeadZone) continue;
      push(3, Math.round(at[0] * kMouseReach), Math.round(at[1] * kMouseReach), 0);
    }
  }
  // Which sides steer with a stick, and whether player 2's side is shown.
  function sides() { return document.querySelectorAll('#touch .side'); }
  ZW.touchStickShown = function (p) {
    var side = sides()[p || 0];
    return !!side && side.classList.contains('stick');
  };
  ZW.touchSidesShown = function () {
    return Array.prototype.filter.call(sides(), function (s) { return getComputedStyle(s).display !== 'none'; }).length;
  };
  setInterval(function () {
    Array.prototype.forEach.call(sides(), function (side, p) {
      var t = playerType(p);
      side.classList.toggle('stick', t === 1 || t === 2);
    });
  }, 500);
  var fixedKeys = { menu: 27, start: 32, join2: 113, up: 38, down: 40, back: 37, next: 39, enter: 13 };
  var held = {}, fingers = {}, heldKey = {};
  function actKey(name) {
    var act = actOf(name), p = sideOf(name);
    if (p < 0) return fixedKeys[act] || 0;
    var set = ZW.controls();
    return set && set.players ? set.players[p].keys[actKeys[act]] : 0;
  }
  function touchPress(name, down) {
    var n = Math.max(0, (held[name] || 0) + (down ? 1 : -1));
    held[name] = n;
    if (down ? n !== 1 : n !== 0) return;
    var el = control(name), act = actOf(name), p = sideOf(name);
    if (el) el.classList.toggle('held', down);
    if (p >= 0 && playerType(p) === 1) {
      showTouchPads();
      return padPress(p, act, down);
    }
    var vk = down ? actKey(name) : heldKey[name];  // the key pressed is the key released
    heldKey[name] = vk;
    if (act === 'menu' && down) document.body.classList.toggle('menu-keys');
    if (!vk || box) return;
    if (vk === 27 && down) lastEscape = performance.now();
    if (vk === 1 || vk === 2 || vk === 4) push(4, vk, down ? 1 : 0, 0);
    else push(down ? 1 : 2, vk, 0, 0);
  }
  function controlAt(t) {
    var el = document.elementFromPoint(t.clientX, t.clientY);
    el = el && el.closest ? el.closest('#touch [data-act]') : null;
    if (!el) return null;
    var side = el.closest('.side'), p = side ? Number(side.getAttribute('data-player')) : 0;
    return (p > 0 ? p + 1 + ':' : '') + el.getAttribute('data-act');
  }
  function isStick(name) { return !!name && actOf(name) === 'stick'; }
  function onTouch(e) {
    ZW.startAudio();
    var ending = e.type === 'touchend' || e.type === 'touchcancel';
    for (var i = 0; i < e.changedTouches.length; i++) {
      var t = e.changedTouches[i], id = t.identifier, was = fingers[id] || null, now = ending ? null : controlAt(t);
      // A stick follows its finger wherever it slides, and centres when it lifts.
      if (isStick(was) || (!was && isStick(now))) {
        var p = sideOf(was || now);
        if (playerType(p) === 1) showTouchPads();
        held[was || now] = ending ? 0 : 1;
        if (ending) delete fingers[id]; else fingers[id] = was || now;
        stickTo(p, ending ? null : t);
        continue;
      }
      if (was === now) continue;
      if (was) touchPress(was, false);
      if (now && !isStick(now)) { touchPress(now, true); fingers[id] = now; } else delete fingers[id];
    }
    if (e.cancelable && e.target.closest && e.target.closest('#touch [data-act]')) e.preventDefault();
  }
  ZW.touchHeld = function () { return Object.keys(held).filter(function (a) { return held[a] > 0; }).sort(); };
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    document.addEventListener(type, onTouch, { passive: false });
  });

  // Message boxes: the same buttons and answers as on the desktop.
  var layouts = [
    [['OK', 1]],
    [['OK', 1], ['Cancel', 2]],
    [['Yes', 6], ['No', 7]],
    [['Yes', 6], ['No', 7], ['Cancel', 2]],
    [['Retry', 4], ['Cancel', 2]]
  ];
  ZW.messageBox = function (title, text, layout, icon) {
    console.log('zarvo box: ' + title + ': ' + text);
    var buttons = layouts[layout] || layouts[0];
    var escapeAnswer = buttons[buttons.length - 1][1];
    if (document.exitPointerLock && document.pointerLockElement) { locked = false; document.exitPointerLock(); }
    return new Promise(function (resolve) {
      var el = document.createElement('div');
      el.className = 'zarvo-box' + (icon === 3 ? ' error' : icon === 2 ? ' warning' : '');
      var h = document.createElement('h2'); h.textContent = title; el.appendChild(h);
      var p = document.createElement('p'); p.textContent = text; el.appendChild(p);
      var row = document.createElement('div'); row.className = 'buttons'; el.appendChild(row);
      function answer(a) {
        el.remove(); box = null; ZW.boxCount = (ZW.boxCount || 0) + 1;
        console.log('zarvo box answer: ' + a);
        resolve(a);
      }
      buttons.forEach(function (b, i) {
        var btn = document.createElement('button');
        btn.textContent = b[0];
        btn.onclick = function () { answer(b[1]); };
        row.appendChild(btn);
        if (i === 0) setTimeout(function () { btn.focus(); }, 0);
      });
      document.body.appendChild(el);
      box = {
        key: function (e) {
          if (e.type !== 'keydown') return;
          if (e.code === 'Enter' || e.code === 'NumpadEnter' || e.code === 'Space') answer(buttons[0][1]);
          else if (e.code === 'Escape' || e.code === ZW.escapeStandIn) answer(escapeAnswer);
          else buttons.forEach(function (b) { if (e.key && e.key.toUpperCase() === b[0][0]) answer(b[1]); });
        },
        answer: answer
      };
      ZW.openBox = box;
    });
  };

  // Saved files live under /saved in IndexedDB: loaded before the game
  // starts, written out after each save (one write at a time).
  var syncing = false, again = false;
  ZW.syncStorage = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('zarvo: saving to the browser storage failed', err);
      ZW.syncs = (ZW.syncs || 0) + 1;
      if (again) { again = false; ZW.syncStorage(); }
    });
  };
  // For the browser test: the program folder's files as text.
  ZW.readFile = function (path) { try { return FS.readFile(path, { encoding: 'utf8' }); } catch (e) { return null; } };
  ZW.writeFile = function (path, text) { FS.writeFile(path, text); };
  ZW.removeFile = function (path) { try { FS.unlink(path); } catch (e) {} };
  ZW.boxOpen = function () { return box !== null; };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/saved');
    FS.mount(IDBFS, {}, '/saved');
    addRunDependency('zarvo-saved');
    FS.syncfs(true, function (err) {
      if (err) console.warn('zarvo: reading the browser storage failed', err);
      removeRunDependency('zarvo-saved');
    });
  });
  return ZW;
})();
