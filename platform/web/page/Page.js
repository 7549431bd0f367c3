// The page's side of the browser backend: the windows, controls and boxes as DOM elements, the
// keys and clicks turned into the program's events, and the queue from which the program's event
// loop takes them. The C++ side (platform/web/*.cpp) decides, this side shows: every rule (which
// button a key presses, the tab order, where a window stands, how a box is arranged) is asked of
// the program through its exported functions, and this file applies the answer.
//
// Emscripten puts this file before its own code (--pre-js), so it shares the module's scope
// (HEAPU16, HEAP32, _malloc) and is called from the program's EM_JS functions.
//
// Hooks for tests and embedding pages (the DOM is the interface; nothing else is exported):
//   <html data-exit-code="0">       set when the program has ended, with its exit code
//   <html data-beeps="N">           how often a box has beeped (Ctrl+C), counted from 1
//   <html data-ready="">            set once the main window is shown and focused (in a frame
//                                   of another page: focused only if the frame had the focus)
//   [data-form="Form1"]             a window, named after its form; its caption bar text is
//                                   [data-caption], its caption buttons [data-caption-button=
//                                   "minimise"|"maximise"|"close"]; until the program shows
//                                   its main window, the page's HTML holds that window, inert,
//                                   with the class kw-static (written at build time)
//   [data-control="EdtAnzahl"]      a control, named after its field (native <input>, <button>,
//                                   <label>; the panel and the group box are <div>s)
//   [data-box]                      an open box: role "dialog" (the message form) or
//                                   "alertdialog" (the error report), data-box="message" or
//                                   "standard"; its caption [data-caption], its text [data-text]
//                                   (the text as shown, line feeds for line breaks), its icon
//                                   [data-icon="information"|"error"], its button
//                                   [data-button="OK"]
//   the clipboard                   Ctrl+C in a box calls navigator.clipboard.writeText with the
//                                   copy (CR LF line ends); where the page may not use it (not a
//                                   secure context) a copy event carries it instead
// The site (build/web/site) is served as it is; Knobelwix.html and index.html are the same page.

"use strict";

// The page's side: one object that the files of the page's side fill in (Page.js first, then
// PageWindows.js, PageForms.js and PageBoxes.js) and the program's EM_JS functions call.
var KnobelwixPage = {};

(function (page) {
  "use strict";

  var queue = [];        // events the program has not taken yet
  var waiting = null;    // the program's event loop, when it waits for the next event

  // Event codes, the same as Page::TPageEvent::Kind (Page.h).
  var EVENT_CLICK = 1;
  var EVENT_CLOSE = 2;

  // ---- the queue ------------------------------------------------------------------------------

  function post(kind, formId, index) {
    var event = kind * 0x1000000 + formId * 0x1000 + (index & 0xfff);
    if (waiting) {
      var wake = waiting;
      waiting = null;
      wake(event);
    } else {
      queue.push(event);
    }
  }

  function nextEvent() {
    if (queue.length)
      return Promise.resolve(queue.shift());
    return new Promise(function (resolve) { waiting = resolve; });
  }

  // ---- texts between the program and the page -------------------------------------------------

  // A UTF-16 text in the program's memory.
  function text(pointer, length) {
    var units = HEAPU16.subarray(pointer >> 1, (pointer >> 1) + length);
    var parts = [];
    for (var i = 0; i < units.length; i += 8192)
      parts.push(String.fromCharCode.apply(null, units.subarray(i, i + 8192)));
    return parts.join("");
  }

  // A text for the program: UTF-16 in memory it frees, its length at lengthPointer.
  function toProgram(value, lengthPointer) {
    var pointer = _malloc(2 * value.length + 2);
    for (var i = 0; i < value.length; ++i)
      HEAPU16[(pointer >> 1) + i] = value.charCodeAt(i);
    HEAP32[lengthPointer >> 2] = value.length;
    return pointer;
  }

  // ---- elements -------------------------------------------------------------------------------

  function element(tag, className, parent) {
    var made = document.createElement(tag);
    if (className)
      made.className = className;
    if (parent)
      parent.appendChild(made);
    return made;
  }

  var nextId = 0;
  function idFor(made) {
    if (!made.id)
      made.id = "kw-" + ++nextId;
    return made.id;
  }

  // A caption with its access letter underlined: "&Los" shows "Los" with the L underlined, "&&"
  // an ampersand. Only text nodes are made, so a caption is never read as markup.
  function setCaption(target, caption) {
    target.textContent = "";
    var plain = "";
    for (var i = 0; i < caption.length; ++i) {
      var c = caption[i];
      if (c === "&" && i + 1 < caption.length) {
        ++i;
        if (caption[i] !== "&") {
          target.appendChild(document.createTextNode(plain));
          plain = "";
          element("u", "", target).textContent = caption[i];
          continue;
        }
        c = "&";
      }
      plain += c;
    }
    target.appendChild(document.createTextNode(plain));
  }

  function withoutAmpersands(caption) {
    return caption.replace(/&(.?)/g, "$1");
  }

  // An image file of the site with its @2x twin for dense screens.
  function image(parent, className, path, size) {
    var img = element("img", className, parent);
    img.alt = "";
    img.src = path + ".png";
    img.srcset = path + ".png 1x, " + path + "@2x.png 2x";
    img.width = size;
    img.height = size;
    img.draggable = false;
    return img;
  }

  // CSS pixels of device pixels, in which the program lays out its forms.
  function css(devicePixels) {
    return devicePixels / window.devicePixelRatio + "px";
  }

  // The letter of a letter key in upper case, or "": the keyboard layout's letter, or where the
  // system makes the key with Alt or Ctrl another character, the letter of the key's place.
  function keyLetter(event) {
    if (/^[a-z]$/i.test(event.key))
      return event.key.toUpperCase();
    var place = /^Key([A-Z])$/.exec(event.code);
    return place && (event.altKey || event.ctrlKey) ? place[1] : "";
  }

  // The typed character of a key, or 0; with Alt a letter key gives its letter.
  function typed(event) {
    var letter = event.altKey ? keyLetter(event) : "";
    if (letter)
      return letter.charCodeAt(0);
    return event.key.length === 1 ? event.key.charCodeAt(0) : 0;
  }

  page.EVENT_CLICK = EVENT_CLICK;
  page.EVENT_CLOSE = EVENT_CLOSE;
  page.post = post;
  page.nextEvent = nextEvent;
  page.text = text;
  page.toProgram = toProgram;
  page.element = element;
  page.idFor = idFor;
  page.setCaption = setCaption;
  page.withoutAmpersands = withoutAmpersands;
  page.image = image;
  page.css = css;
  page.keyLetter = keyLetter;
  page.typed = typed;
})(KnobelwixPage);
