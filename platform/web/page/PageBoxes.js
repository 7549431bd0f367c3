// The boxes in the page: the message form and the standard box as modal dialogs, arranged as the
// program says, with their keys, the beep and the copy for the clipboard.

(function (page) {
  "use strict";

  var openBoxes = [];    // the boxes shown, the top one last
  var beeps = 0;
  var audio = null;

  // The system's icons of the boxes, drawn by the page itself.
  function boxIcon(parent, kind) {
    var icon = page.element("span", "kw-icon kw-icon-" + kind, parent);
    icon.setAttribute("data-icon", kind);
    icon.setAttribute("aria-hidden", "true");
    page.element("span", "kw-icon-mark", icon);
    return icon;
  }

  // Whether a box is open, so that nothing else on the page takes input.
  function blocked() {
    return openBoxes.length > 0;
  }

  // Kinds of box, the same as TPageBoxKind (PageBoxes.h).
  var BOX_MESSAGE = 0, BOX_STANDARD = 1;
  // Icons, the same as TMessageIcon (MessageIcon.h).
  var ICON_NONE = 0, ICON_INFORMATION = 1, ICON_ERROR = 2;

  var boxes = {};
  var nextBox = 0;

  function createBox(kind, icon, caption, shownText, copy) {
    var id = ++nextBox;
    var win = page.makeWindow(caption, {close: true});
    var frame = win.frame;
    frame.classList.add("kw-box");
    frame.setAttribute("data-box", kind === BOX_STANDARD ? "standard" : "message");
    frame.setAttribute("role", kind === BOX_STANDARD ? "alertdialog" : "dialog");
    frame.setAttribute("aria-modal", "true");
    frame.setAttribute("aria-labelledby", page.idFor(win.title));
    var iconElement = null;
    if (icon !== ICON_NONE)
      iconElement = boxIcon(win.client, icon === ICON_ERROR ? "error" : "information");
    var textElement = page.element("div", "kw-box-text", win.client);
    textElement.setAttribute("data-text", "");
    textElement.textContent = shownText;
    frame.setAttribute("aria-describedby", page.idFor(textElement));
    var ok = page.element("button", "kw-box-button kw-default", win.client);
    ok.type = "button";
    ok.textContent = "OK";
    ok.setAttribute("data-button", "OK");
    var box = {id: id, frame: frame, client: win.client, icon: iconElement, text: textElement,
               button: ok, copy: copy, close: null, returnFocus: null};
    ok.addEventListener("click", function () { closeBox(box); });
    win.close.addEventListener("click", function () { closeBox(box); });
    page.dragByCaption(box, win.bar, frame);
    // A click into the box's background leaves the focus on its button. Its text can be
    // selected (to copy a part of it by the context menu): a press there takes the focus to the
    // text for as long as it is held, inside the box, and it goes back to the button after.
    textElement.tabIndex = -1;
    frame.addEventListener("mousedown", function (event) {
      if (event.target === ok)
        return;
      if (!textElement.contains(event.target)) {
        event.preventDefault();
        return;
      }
      // Wherever the press ends, also outside the box.
      document.addEventListener("mouseup", function () {
        if (ok.isConnected)
          ok.focus({preventScroll: true});
      }, {once: true, capture: true});
    });
    boxes[id] = box;
    // Laid out hidden, so that it can be measured before it is shown.
    frame.hidden = false;
    frame.style.visibility = "hidden";
    return id;
  }

  // What the box holds, measured: written to six ints at out (text width and height, the
  // button's own width and height, a line's height, the client width the caption needs).
  function measureBox(id, textWidthLimit, textHeightLimit, out) {
    var box = boxes[id];
    // As wide as the text wants, up to the limit, whatever the still empty client's width.
    box.text.style.width = "max-content";
    box.text.style.maxWidth = textWidthLimit + "px";
    var size = box.text.getBoundingClientRect();
    var line = parseFloat(getComputedStyle(box.text).lineHeight) || 13;
    var height = Math.min(Math.ceil(size.height), Math.max(line, textHeightLimit));
    var bar = box.frame.querySelector(".kw-caption-bar");
    var caption = box.frame.querySelector(".kw-caption");
    // The caption whole, the bar's icon and close box beside it, and a little room between them.
    var captionRoom = 8;
    var captionWidth = caption.scrollWidth + (bar.offsetWidth - caption.offsetWidth) + captionRoom;
    var values = [Math.ceil(size.width), height, box.button.offsetWidth, box.button.offsetHeight,
                  Math.round(line), captionWidth];
    for (var i = 0; i < values.length; ++i)
      HEAP32[(out >> 2) + i] = values[i];
  }

  function placeAt(target, left, top, width, height) {
    target.style.left = left + "px";
    target.style.top = top + "px";
    target.style.width = width + "px";
    target.style.height = height + "px";
  }

  // Applies the program's arrangement: fourteen ints at bounds (icon, text and button left, top,
  // width, height each, then the client's width and height; the icon's only with an icon).
  function arrangeBox(id, bounds) {
    var box = boxes[id];
    var b = function (i) { return HEAP32[(bounds >> 2) + i]; };
    if (box.icon)
      placeAt(box.icon, b(0), b(1), b(2), b(3));
    placeAt(box.text, b(4), b(5), b(6), b(7));
    box.text.style.maxWidth = "";
    placeAt(box.button, b(8), b(9), b(10), b(11));
    box.client.style.width = b(12) + "px";
    box.client.style.height = b(13) + "px";
  }

  // Shows the box modally; resolves when it is closed.
  function runBox(id) {
    var box = boxes[id];
    box.returnFocus = document.activeElement;
    document.querySelectorAll(".kw-form, .kw-box").forEach(function (other) {
      if (other !== box.frame) {
        other.inert = true;
        other.classList.add("kw-inactive");
      }
    });
    openBoxes.push(box);
    page.applyScale(box.frame);
    page.centre(box.frame);
    box.frame.style.visibility = "";
    box.button.focus({preventScroll: true});
    return new Promise(function (resolve) { box.close = resolve; });
  }

  function closeBox(box) {
    if (!box.close || openBoxes[openBoxes.length - 1] !== box)
      return;
    openBoxes.pop();
    box.frame.remove();
    delete boxes[box.id];
    var below = openBoxes[openBoxes.length - 1];
    document.querySelectorAll(".kw-form, .kw-box").forEach(function (other) {
      if (!below || other === below.frame) {
        other.inert = false;
        other.classList.remove("kw-inactive");
      }
    });
    // The window that was active before and its focused control get the focus back.
    if (box.returnFocus && box.returnFocus.isConnected)
      page.comeBack(box.returnFocus);
    var done = box.close;
    box.close = null;
    done();
  }

  function onBoxKey(event, box) {
    var key = event.key;
    if (key === "Enter" || key === "Escape" || (key === " " && event.target === box.button)) {
      // OK is the box's default and cancel button.
      event.preventDefault();
      if (!event.repeat)
        closeBox(box);
      return;
    }
    var letter = page.keyLetter(event);
    if (letter && !event.metaKey &&
        _KnobelwixIsBoxCopyKey(letter.charCodeAt(0), event.shiftKey ? 1 : 0,
                               event.ctrlKey ? 1 : 0, event.altKey ? 1 : 0)) {
      event.preventDefault();
      beep();
      copyToClipboard(box.copy);
      return;
    }
    // Nothing else on the page takes a key while a box is open; Tab stays on its one button.
    if (key === "Tab" || key.length === 1 || event.altKey)
      event.preventDefault();
  }

  // The default beep: a short tone through Web Audio, which needs no sound file.
  function beep() {
    document.documentElement.setAttribute("data-beeps", String(++beeps));
    try {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context)
        return;
      if (!audio)
        audio = new Context();
      var tone = audio.createOscillator();
      var volume = audio.createGain();
      tone.frequency.value = 880;
      volume.gain.setValueAtTime(0.15, audio.currentTime);
      volume.gain.exponentialRampToValueAtTime(0.001, audio.currentTime + 0.15);
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.15);
    } catch (error) {
      // No sound where the browser has none to give; the copy is made all the same.
    }
  }

  function copyToClipboard(copy) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(copy).catch(function () { copyByEvent(copy); });
      return;
    }
    copyByEvent(copy);
  }

  // Outside a secure context the page has no clipboard interface, but a copy command that the
  // page answers itself still works while the key is being handled.
  function copyByEvent(copy) {
    function answer(event) {
      event.clipboardData.setData("text/plain", copy);
      event.preventDefault();
    }
    document.addEventListener("copy", answer, true);
    try {
      document.execCommand("copy");
    } finally {
      document.removeEventListener("copy", answer, true);
    }
  }

  // While a box is open a click elsewhere on the page leaves the focus in the box, whose caption
  // bar flashes, as a window that is not taking input answers on the desktop.
  document.addEventListener("mousedown", function (event) {
    var box = openBoxes[openBoxes.length - 1];
    if (!box || box.frame.contains(event.target))
      return;
    event.preventDefault();
    box.frame.classList.remove("kw-flashing");
    void box.frame.offsetWidth;
    box.frame.classList.add("kw-flashing");
  }, true);

  // The room a box has, in its own CSS pixels: the viewport's, before the windows' scale.
  function boxRoom(out) {
    var room = page.viewportSize();
    HEAP32[out >> 2] = Math.floor(room.width / page.scale());
    HEAP32[(out >> 2) + 1] = Math.floor(room.height / page.scale());
  }

  function topBox() {
    return openBoxes.length ? openBoxes[openBoxes.length - 1] : null;
  }

  function closeTopBox() {
    if (openBoxes.length)
      closeBox(openBoxes[openBoxes.length - 1]);
  }

  function recentreBoxes() {
    openBoxes.forEach(function (box) {
      page.applyScale(box.frame);
      page.centre(box.frame);
    });
  }

  page.blocked = blocked;
  page.topBox = topBox;
  page.onBoxKey = onBoxKey;
  page.recentreBoxes = recentreBoxes;
  page.closeTopBox = closeTopBox;
  page.boxRoom = boxRoom;
  page.createBox = createBox;
  page.measureBox = measureBox;
  page.arrangeBox = arrangeBox;
  page.runBox = runBox;
})(KnobelwixPage);
