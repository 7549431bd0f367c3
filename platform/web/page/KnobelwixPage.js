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
//   <html data-ready="">            set once the main window is shown and focused
//   [data-form="Form1"]             a window, named after its form; its caption bar text is
//                                   [data-caption], its caption buttons [data-caption-button=
//                                   "minimise"|"maximise"|"close"]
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

var KnobelwixPage = (function () {
  var forms = {};        // form id -> {element, client, controls: {index -> element}, ...}
  var queue = [];        // events the program has not taken yet
  var waiting = null;    // the program's event loop, when it waits for the next event
  var openBoxes = [];    // the boxes shown, the top one last
  var beeps = 0;
  var audio = null;

  // Event codes, the same as Page::TPageEvent::Kind (Page.h).
  var EVENT_CLICK = 1;
  var EVENT_CLOSE = 2;
  // Key codes, the same as in PageExports.cpp.
  var KEY_OTHER = 0, KEY_ENTER = 1, KEY_ESCAPE = 2, KEY_CHARACTER = 3;
  var KEY_TAKEN = 0x10000;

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

  // The system's icons of the boxes, drawn by the page itself.
  function boxIcon(parent, kind) {
    var icon = element("span", "kw-icon kw-icon-" + kind, parent);
    icon.setAttribute("data-icon", kind);
    icon.setAttribute("aria-hidden", "true");
    element("span", "kw-icon-mark", icon);
    return icon;
  }

  // ---- windows --------------------------------------------------------------------------------

  function css(devicePixels) {
    return devicePixels / window.devicePixelRatio + "px";
  }

  // A classic window: frame, caption bar with icon, caption and caption buttons, client area.
  function makeWindow(caption, buttons) {
    var frame = element("div", "kw-window");
    frame.hidden = true;
    var bar = element("div", "kw-caption-bar", frame);
    var icon = null;
    if (buttons.icon)
      icon = image(bar, "kw-caption-icon", "icons/MAINICON", 16);
    var title = element("span", "kw-caption", bar);
    title.setAttribute("data-caption", "");
    title.textContent = caption;
    var boxes = element("span", "kw-caption-buttons", bar);
    var made = {frame: frame, bar: bar, title: title, icon: icon};
    [["minimise", "Minimieren"], ["maximise", "Maximieren"], ["close", "Schließen"]].forEach(
      function (entry) {
        if (!buttons[entry[0]])
          return;
        var button = element("button", "kw-caption-button kw-" + entry[0], boxes);
        button.type = "button";
        button.tabIndex = -1;
        button.title = entry[1];
        button.setAttribute("data-caption-button", entry[0]);
        element("span", "kw-caption-glyph", button);
        // A caption button takes no focus from the control that has it.
        button.addEventListener("mousedown", function (event) { event.preventDefault(); });
        made[entry[0]] = button;
      });
    made.client = element("div", "kw-client", frame);
    document.body.appendChild(frame);
    return made;
  }

  // Where a window of that size stands in the viewport, by the program's rule.
  function centre(frame) {
    var packed = _KnobelwixCentredPosition(document.documentElement.clientWidth,
                                           document.documentElement.clientHeight,
                                           frame.offsetWidth, frame.offsetHeight);
    frame.style.left = Math.floor(packed / 0x10000) + "px";
    frame.style.top = (packed & 0xffff) + "px";
  }

  // Moving a window by its caption bar, as on the desktop; it then stays where it was put.
  function dragByCaption(win, bar, frame) {
    bar.addEventListener("pointerdown", function (event) {
      if (event.button !== 0 || event.target.closest(".kw-caption-button, .kw-caption-icon") ||
          win.maximised)
        return;
      event.preventDefault();
      var startX = event.clientX - frame.offsetLeft, startY = event.clientY - frame.offsetTop;
      bar.setPointerCapture(event.pointerId);
      function move(moved) {
        frame.style.left = Math.max(0, moved.clientX - startX) + "px";
        frame.style.top = Math.max(0, moved.clientY - startY) + "px";
        win.placed = true;
      }
      function end() {
        bar.removeEventListener("pointermove", move);
        bar.removeEventListener("pointerup", end);
        bar.removeEventListener("pointercancel", end);
      }
      bar.addEventListener("pointermove", move);
      bar.addEventListener("pointerup", end);
      bar.addEventListener("pointercancel", end);
    });
  }

  // ---- forms ----------------------------------------------------------------------------------

  function createForm(formId, name, caption) {
    var win = makeWindow(caption, {icon: true, minimise: true, maximise: true, close: true});
    var form = {id: formId, name: name, frame: win.frame, client: win.client, bar: win.bar,
                controls: {}, maximised: false, minimised: false, placed: false, focus: null};
    forms[formId] = form;
    win.frame.setAttribute("data-form", name);
    win.frame.setAttribute("role", "region");
    win.frame.setAttribute("aria-labelledby", idFor(win.title));
    win.frame.classList.add("kw-form");

    win.close.addEventListener("click", function () {
      if (!blocked())
        post(EVENT_CLOSE, formId, 0);
    });
    win.minimise.addEventListener("click", function () { if (!blocked()) minimise(form); });
    win.maximise.addEventListener("click", function () { if (!blocked()) maximise(form); });
    win.bar.addEventListener("dblclick", function (event) {
      if (blocked() || event.target.closest(".kw-caption-button"))
        return;
      if (form.minimised)
        minimise(form);
      else
        maximise(form);
    });
    dragByCaption(form, win.bar, win.frame);
    // The icon opens the system menu; a double click on it closes the window.
    win.icon.addEventListener("mousedown", function (event) {
      event.preventDefault();
      event.stopPropagation();
      if (!blocked())
        openSystemMenu(form);
    });
    win.icon.addEventListener("dblclick", function (event) {
      event.stopPropagation();
      closeSystemMenu();
      if (!blocked())
        post(EVENT_CLOSE, formId, 0);
    });

    // A click on the window's background leaves the focus where it is, as on the desktop, and
    // gives it back to the window's control when it had gone elsewhere in the page.
    win.frame.addEventListener("mousedown", function (event) {
      if (event.target.closest("input, button.kw-control"))
        return;
      event.preventDefault();
      if (focusedIndex(form) < 0)
        activate(form);
    });
    win.frame.addEventListener("focusin", function (event) {
      var index = indexOf(form, event.target);
      if (index >= 0) {
        form.focus = index;
        showDefaultFrame(form, index);
      }
    });
    return form;
  }

  function indexOf(form, target) {
    for (var index in form.controls)
      if (form.controls[index] === target)
        return Number(index);
    return -1;
  }

  function focusedIndex(form) {
    return indexOf(form, document.activeElement);
  }

  // The default frame goes with the button that Enter would press.
  function showDefaultFrame(form, focused) {
    var target = _KnobelwixEnterButton(form.id, focused);
    for (var index in form.controls)
      form.controls[index].classList.toggle("kw-default", Number(index) === target);
  }

  // Minimising: a page cannot minimise the browser's window, so the window shrinks to its
  // caption bar at the bottom left of the viewport, as an iconic window; its minimise box then
  // restores it and gives the focus back to the control that had it.
  function minimise(form) {
    form.minimised = !form.minimised;
    form.frame.classList.toggle("kw-minimised", form.minimised);
    var box = form.frame.querySelector("[data-caption-button=minimise]");
    box.title = form.minimised ? "Wiederherstellen" : "Minimieren";
    form.client.inert = form.minimised;
    if (form.minimised) {
      form.frame.querySelector("[data-caption-button=minimise]").focus({preventScroll: true});
      if (document.activeElement && form.client.contains(document.activeElement))
        document.activeElement.blur();
    }
    place(form);
    if (!form.minimised)
      restoreFocus(form);
  }

  // Maximising: the window fills the viewport, as a window with a fixed border does on the
  // desktop (the controls stay where they are); its maximise box then restores it.
  function maximise(form) {
    if (form.minimised)
      minimise(form);
    form.maximised = !form.maximised;
    form.frame.classList.toggle("kw-maximised", form.maximised);
    var box = form.frame.querySelector("[data-caption-button=maximise]");
    box.title = form.maximised ? "Wiederherstellen" : "Maximieren";
    place(form);
    restoreFocus(form);
  }

  function place(form) {
    var frame = form.frame;
    frame.style.width = frame.style.height = "";
    if (form.minimised) {
      frame.style.left = "0px";
      frame.style.top = Math.max(0, document.documentElement.clientHeight -
                                    frame.offsetHeight) + "px";
    } else if (form.maximised) {
      frame.style.left = frame.style.top = "0px";
      frame.style.width = document.documentElement.clientWidth + "px";
      frame.style.height = document.documentElement.clientHeight + "px";
    } else if (!form.placed) {
      // Measured at the origin: where minimising put it, the restored window would hang out
      // of the viewport, and the scroll bar that brings would narrow the room it is centred in.
      frame.style.left = frame.style.top = "0px";
      centre(frame);
    } else {
      frame.style.left = form.left;
      frame.style.top = form.top;
    }
    if (!form.minimised && !form.maximised) {
      form.left = frame.style.left;
      form.top = frame.style.top;
    }
  }

  // Gives the focus back to the control that had it.
  function restoreFocus(form) {
    var target = form.controls[form.focus];
    if (target && !form.minimised)
      comeBack(target);
  }

  function comeBack(target) {
    if (document.activeElement === target)
      return;
    target.kwComingBack = true;
    target.focus({preventScroll: true});
    target.kwComingBack = false;
  }

  // Moves the focus to a control, as the tab walk does.
  function moveFocus(form, index) {
    form.focus = index;
    var target = form.controls[index];
    if (target && !form.minimised)
      target.focus({preventScroll: true});
  }

  // The system menu of a window: restore, minimise, maximise and close, each where it applies.
  var systemMenu = null;

  function openSystemMenu(form) {
    closeSystemMenu();
    var menu = element("div", "kw-menu", document.body);
    menu.setAttribute("role", "menu");
    menu.setAttribute("aria-label", "Systemmenü");
    var normal = !form.minimised && !form.maximised;
    var entries = [
      ["Wiederherstellen", !normal, function () {
        if (form.minimised) minimise(form); else maximise(form);
      }],
      ["Minimieren", !form.minimised, function () { minimise(form); }],
      ["Maximieren", !form.maximised, function () { maximise(form); }],
      null,
      // Without Alt+F4 beside it: in a browser that closes the browser's own window.
      ["Schließen", true, function () { post(EVENT_CLOSE, form.id, 0); }],
    ];
    var items = [];
    entries.forEach(function (entry) {
      if (!entry) {
        element("div", "kw-menu-separator", menu).setAttribute("role", "separator");
        return;
      }
      var item = element("div", "kw-menu-item", menu);
      item.setAttribute("role", "menuitem");
      item.tabIndex = -1;
      item.textContent = entry[0];
      if (!entry[1]) {
        item.setAttribute("aria-disabled", "true");
        return;
      }
      item.kwChoose = entry[2];
      item.addEventListener("mouseup", function () { choose(item); });
      item.addEventListener("mousemove", function () { item.focus({preventScroll: true}); });
      items.push(item);
    });
    // Close, the default command, is drawn bold.
    menu.lastChild.classList.add("kw-menu-default");
    var rect = form.frame.getBoundingClientRect();
    menu.style.left = rect.left + window.scrollX + 3 + "px";
    menu.style.top = rect.top + window.scrollY + 3 + form.bar.offsetHeight + "px";
    if (form.minimised)
      menu.style.top = Math.max(0, rect.top + window.scrollY - menu.offsetHeight) + "px";
    systemMenu = {menu: menu, items: items, form: form, returnFocus: document.activeElement};
    (items[0] || menu).focus({preventScroll: true});
  }

  function closeSystemMenu() {
    if (!systemMenu)
      return null;
    var closed = systemMenu;
    systemMenu = null;
    closed.menu.remove();
    if (closed.returnFocus && closed.returnFocus.isConnected)
      comeBack(closed.returnFocus);
    return closed;
  }

  function choose(item) {
    var chosen = item.kwChoose;
    closeSystemMenu();
    chosen();
  }

  function onMenuKey(event) {
    event.preventDefault();
    event.stopPropagation();
    var items = systemMenu.items;
    var at = items.indexOf(document.activeElement);
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      var step = event.key === "ArrowDown" ? 1 : items.length - 1;
      items[at < 0 ? 0 : (at + step) % items.length].focus();
    } else if (event.key === "Enter" || event.key === " ") {
      if (at >= 0)
        choose(items[at]);
    } else if (event.key === "Escape" || event.key === "Alt") {
      closeSystemMenu();
    }
  }

  document.addEventListener("mousedown", function (event) {
    if (systemMenu && !systemMenu.menu.contains(event.target))
      closeSystemMenu();
  }, true);

  // Control classes, the same as TControlClass.
  var PANEL = 0, GROUP_BOX = 1, LABEL = 2, EDIT = 3, BIT_BTN = 4;

  // A control of the layout; its caption as the layout gives it, with its access letter (or "")
  // as the program reads it off the caption.
  function createControl(formId, index, controlClass, parentIndex, name, caption, accessLetter,
                         glyph, buddy) {
    var form = forms[formId];
    var parent = parentIndex >= 0 ? form.controls[parentIndex].kwClient : form.client;
    var made;
    switch (controlClass) {
    case PANEL:
      made = element("div", "kw-panel", parent);
      made.setAttribute("role", "heading");
      made.setAttribute("aria-level", "1");
      element("span", "kw-panel-caption", made).textContent = withoutAmpersands(caption);
      break;
    case GROUP_BOX:
      made = element("div", "kw-groupbox", parent);
      made.setAttribute("role", "group");
      element("span", "kw-groupbox-frame", made);
      var legend = element("span", "kw-groupbox-caption", made);
      setCaption(legend, caption);
      made.setAttribute("aria-labelledby", idFor(legend));
      made.kwClient = made;
      break;
    case LABEL:
      made = element("label", "kw-label", parent);
      var inner = element("span", "kw-label-text", made);
      setCaption(inner, caption);
      made.kwText = inner;
      made.kwBuddy = buddy;
      break;
    case EDIT:
      made = element("input", "kw-edit", parent);
      made.type = "text";
      made.value = caption;
      made.autocomplete = "off";
      made.spellcheck = false;
      made.setAttribute("autocapitalize", "off");
      made.setAttribute("autocorrect", "off");
      // The whole text is selected when the focus moves to the field other than by the mouse;
      // focus that comes back to it (a box closed, the window activated) selects nothing.
      var byMouse = false;
      made.addEventListener("mousedown", function () { byMouse = true; });
      made.addEventListener("focus", function () {
        if (!byMouse && !made.kwComingBack)
          made.select();
        byMouse = made.kwComingBack = false;
      });
      break;
    case BIT_BTN:
      made = element("button", "kw-bitbtn", parent);
      made.type = "button";
      var face = element("span", "kw-bitbtn-face", made);
      if (glyph)
        image(face, "kw-glyph", "glyphs/" + glyph, 18);
      var label = element("span", "kw-bitbtn-caption", face);
      setCaption(label, caption);
      made.setAttribute("aria-label", withoutAmpersands(caption));
      if (accessLetter)
        made.setAttribute("aria-keyshortcuts", "Alt+" + accessLetter.toUpperCase());
      made.addEventListener("click", function () {
        if (!blocked())
          post(EVENT_CLICK, formId, index);
      });
      break;
    }
    made.setAttribute("data-control", name);
    made.classList.add("kw-control");
    form.controls[index] = made;
    if (controlClass === EDIT || controlClass === LABEL)
      linkLabels(form);
  }

  // A label names the control that its layout gives it as a buddy.
  function linkLabels(form) {
    for (var index in form.controls) {
      var label = form.controls[index];
      if (!label.kwBuddy)
        continue;
      var buddy = form.frame.querySelector('[data-control="' + CSS.escape(label.kwBuddy) + '"]');
      if (buddy)
        label.htmlFor = idFor(buddy);
    }
  }

  // Bounds and fonts arrive in device pixels, as the program scales its layout to the screen.
  function setBounds(formId, index, left, top, width, height) {
    var made = forms[formId].controls[index];
    made.style.left = css(left);
    made.style.top = css(top);
    if (made.kwText) {
      // A label keeps its top-left corner and takes the size of its text.
      made.style.width = made.style.height = "";
      return;
    }
    made.style.width = css(width);
    made.style.height = css(height);
  }

  // A narrow font is drawn at three quarters of its width (the program decides which).
  var NARROW = 0.75;

  // The font of a control, or with index -1 the window's, which the controls without a font of
  // their own take.
  function setFont(formId, index, family, height, bold, colour, narrow) {
    var target = index < 0 ? forms[formId].client : forms[formId].controls[index];
    target.style.fontFamily = '"' + family + '"';
    target.style.fontSize = css(height);
    target.style.fontWeight = bold ? "bold" : "normal";
    if (colour >= 0)
      target.style.color = "#" + (0x1000000 + colour).toString(16).slice(1);
    if (target.kwText) {
      // The window is still hidden, so the text is measured apart from it.
      target.kwText.classList.toggle("kw-narrow", narrow);
      target.style.width = "";
      if (narrow)
        target.style.width = textWidth(target.kwText.textContent, family, height, bold) * NARROW /
                             window.devicePixelRatio + "px";
    }
  }

  function setClientSize(formId, width, height) {
    var form = forms[formId];
    form.client.style.width = css(width);
    form.client.style.height = css(height);
  }

  // The height of a line of text in that font, in device pixels: its ascent and descent together,
  // rounded once, as the desktop's font metrics give it (13 for the window font at 96 dpi). The
  // browser rounds ascent and descent each at small sizes, so they are measured large and scaled.
  var MEASURED_AT = 1000;
  var measuring = null;
  function metricsOf(sample, family, height, bold) {
    if (!measuring)
      measuring = document.createElement("canvas").getContext("2d");
    measuring.font = (bold ? "bold " : "") + height + 'px "' + family + '"';
    return measuring.measureText(sample);
  }

  function textWidth(sample, family, height, bold) {
    return Math.ceil(metricsOf(sample, family, height, bold).width);
  }

  function lineHeight(family, height, bold) {
    var metrics = metricsOf("0", family, MEASURED_AT, bold);
    return Math.round((metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) * height /
                      MEASURED_AT);
  }

  function showForm(formId, focusIndex) {
    var form = forms[formId];
    form.frame.hidden = false;
    place(form);
    form.focus = focusIndex;
    showDefaultFrame(form, focusIndex);
    restoreFocus(form);
    document.documentElement.setAttribute("data-ready", "");
  }

  function focusControl(formId, index) {
    moveFocus(forms[formId], index);
  }

  function hideForm(formId) {
    var form = forms[formId];
    closeSystemMenu();
    form.frame.hidden = true;
  }

  function destroyForm(formId) {
    var form = forms[formId];
    if (!form)
      return;
    form.frame.remove();
    delete forms[formId];
  }

  function editText(formId, index, lengthPointer) {
    return toProgram(forms[formId].controls[index].value, lengthPointer);
  }

  // ---- keys of the forms ----------------------------------------------------------------------

  function activeForm() {
    for (var id in forms)
      if (!forms[id].frame.hidden && !forms[id].minimised)
        return forms[id];
    return null;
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

  function onFormKey(event, form) {
    if (event.key === "Tab") {
      // Tab and Shift+Tab walk the form's tab stops and never leave it.
      event.preventDefault();
      if (event.ctrlKey || event.altKey)
        return;
      var next = _KnobelwixNextTabStop(form.id, focusedIndex(form), event.shiftKey ? 1 : 0);
      if (next >= 0)
        moveFocus(form, next);
      return;
    }
    var key = KEY_OTHER, character = 0;
    if (event.key === "Enter")
      key = KEY_ENTER;
    else if (event.key === "Escape")
      key = KEY_ESCAPE;
    else if ((character = typed(event)) !== 0)
      key = KEY_CHARACTER;
    if (key === KEY_OTHER)
      return;
    var outcome = _KnobelwixTakeKey(form.id, key, character, event.shiftKey ? 1 : 0,
                                    event.ctrlKey || event.metaKey ? 1 : 0, event.altKey ? 1 : 0,
                                    focusedIndex(form));
    if (outcome & KEY_TAKEN) {
      // The form's key goes no further: neither to the focused control nor to the browser, so
      // that the browser's own shortcut of the key does not fire.
      event.preventDefault();
      event.stopPropagation();
    }
    var button = outcome & 0xffff;
    if (button !== 0xffff && (!event.repeat || key === KEY_ENTER))
      post(EVENT_CLICK, form.id, button);
  }

  document.addEventListener("keydown", function (event) {
    if (systemMenu) {
      onMenuKey(event);
      return;
    }
    if (openBoxes.length) {
      onBoxKey(event, openBoxes[openBoxes.length - 1]);
      return;
    }
    if (event.key === " " && event.altKey && !event.ctrlKey && !event.shiftKey) {
      // Alt+Space opens the system menu of the window, minimised or not.
      for (var id in forms)
        if (!forms[id].frame.hidden) {
          event.preventDefault();
          openSystemMenu(forms[id]);
          return;
        }
    }
    var form = activeForm();
    if (!form)
      return;
    // A key while the focus is elsewhere in the page goes to the window's control, as the
    // window is the page's only one.
    if (focusedIndex(form) < 0 && !form.frame.contains(document.activeElement))
      activate(form);
    onFormKey(event, form);
  }, true);

  // Activating a window gives the focus back to the control that had it, or when none had it to
  // the first tab stop.
  function activate(form) {
    if (form.focus === null || !form.controls[form.focus])
      form.focus = _KnobelwixFirstTabStop(form.id);
    restoreFocus(form);
  }

  // When the page gets the focus back and no control of the window has it, the window is
  // activated again.
  window.addEventListener("focus", function () {
    var form = activeForm();
    if (form && !openBoxes.length && focusedIndex(form) < 0)
      activate(form);
  });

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

  window.addEventListener("resize", function () {
    for (var id in forms)
      if (!forms[id].frame.hidden)
        place(forms[id]);
    openBoxes.forEach(function (box) { centre(box.frame); });
  });

  // ---- boxes ----------------------------------------------------------------------------------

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
    var win = makeWindow(caption, {close: true});
    var frame = win.frame;
    frame.classList.add("kw-box");
    frame.setAttribute("data-box", kind === BOX_STANDARD ? "standard" : "message");
    frame.setAttribute("role", kind === BOX_STANDARD ? "alertdialog" : "dialog");
    frame.setAttribute("aria-modal", "true");
    frame.setAttribute("aria-labelledby", idFor(win.title));
    var iconElement = null;
    if (icon !== ICON_NONE)
      iconElement = boxIcon(win.client, icon === ICON_ERROR ? "error" : "information");
    var textElement = element("div", "kw-box-text", win.client);
    textElement.setAttribute("data-text", "");
    textElement.textContent = shownText;
    frame.setAttribute("aria-describedby", idFor(textElement));
    var ok = element("button", "kw-box-button kw-default", win.client);
    ok.type = "button";
    ok.textContent = "OK";
    ok.setAttribute("data-button", "OK");
    var box = {id: id, frame: frame, client: win.client, icon: iconElement, text: textElement,
               button: ok, copy: copy, close: null, returnFocus: null};
    ok.addEventListener("click", function () { closeBox(box); });
    win.close.addEventListener("click", function () { closeBox(box); });
    dragByCaption(box, win.bar, frame);
    // A click into the box's background leaves the focus on its button.
    frame.addEventListener("mousedown", function (event) {
      if (event.target !== ok)
        event.preventDefault();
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
    var captionWidth = caption.scrollWidth + (bar.offsetWidth - caption.offsetWidth) + 8;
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

  // Applies the program's arrangement: ten ints at bounds (icon, text and button left, top,
  // width, height ... and the client's width and height; the icon's only with an icon).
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
    centre(box.frame);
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
      comeBack(box.returnFocus);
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
    var letter = keyLetter(event);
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

  return {
    nextEvent: nextEvent,
    text: text,
    toProgram: toProgram,
    createForm: createForm,
    createControl: createControl,
    setBounds: setBounds,
    setFont: setFont,
    setClientSize: setClientSize,
    lineHeight: lineHeight,
    showForm: showForm,
    focusControl: focusControl,
    hideForm: hideForm,
    destroyForm: destroyForm,
    editText: editText,
    createBox: createBox,
    measureBox: measureBox,
    arrangeBox: arrangeBox,
    runBox: runBox,
  };
})();
