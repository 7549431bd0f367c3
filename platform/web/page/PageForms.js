// Forms in the page: each a classic window with its controls as native elements, laid out as the
// program says, and the keys and focus of the page, turned into the program's events.

(function (page) {
  "use strict";

  var forms = {};        // form id -> {frame, client, controls: {index -> element}, ...}

  // Key codes, the same as in PageExports.cpp.
  var KEY_OTHER = 0, KEY_ENTER = 1, KEY_ESCAPE = 2, KEY_CHARACTER = 3, KEY_TAB = 4;
  // What the form's key dispatch answers, the same as TKeyAction::Kind.
  var ACTION_PASS = 0, ACTION_CLICK = 2, ACTION_FOCUS = 3;

  function createForm(formId, name, caption) {
    var win = page.makeWindow(caption, {icon: true, minimise: true, maximise: true, close: true});
    var form = {id: formId, name: name, frame: win.frame, client: win.client, bar: win.bar,
                controls: {}, maximised: false, minimised: false, placed: false, focus: null};
    forms[formId] = form;
    win.frame.setAttribute("data-form", name);
    win.frame.setAttribute("role", "region");
    win.frame.setAttribute("aria-labelledby", page.idFor(win.title));
    win.frame.classList.add("kw-form");

    win.close.addEventListener("click", function () {
      if (!page.blocked())
        page.post(page.EVENT_CLOSE, formId, 0);
    });
    win.minimise.addEventListener("click", function () { if (!page.blocked()) page.minimise(form); });
    win.maximise.addEventListener("click", function () { if (!page.blocked()) page.maximise(form); });
    win.bar.addEventListener("dblclick", function (event) {
      if (page.blocked() || event.target.closest(".kw-caption-button"))
        return;
      if (form.minimised)
        page.minimise(form);
      else
        page.maximise(form);
    });
    page.dragByCaption(form, win.bar, win.frame);
    // The icon opens the system menu; a double click on it closes the window.
    win.icon.addEventListener("mousedown", function (event) {
      event.preventDefault();
      event.stopPropagation();
      if (!page.blocked())
        page.openSystemMenu(form);
    });
    win.icon.addEventListener("dblclick", function (event) {
      event.stopPropagation();
      page.closeSystemMenu();
      if (!page.blocked())
        page.post(page.EVENT_CLOSE, formId, 0);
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

  // The default frame goes with the button that Enter would press, as the form says.
  function showDefaultFrame(form, focused) {
    var target = _KnobelwixFocusMoved(form.id, focused);
    for (var index in form.controls)
      form.controls[index].classList.toggle("kw-default", Number(index) === target);
  }

  // Gives the focus back to the control that had it.
  function restoreFocus(form) {
    var target = form.controls[form.focus];
    if (target && !form.minimised)
      comeBack(target);
  }

  function comeBack(target) {
    if (document.activeElement !== target)
      target.focus({preventScroll: true});
  }

  // Moves the focus to a control, as the tab walk does.
  function moveFocus(form, index) {
    form.focus = index;
    var target = form.controls[index];
    if (target && !form.minimised)
      target.focus({preventScroll: true});
  }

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
      made = page.element("div", "kw-panel", parent);
      made.setAttribute("role", "heading");
      made.setAttribute("aria-level", "1");
      page.element("span", "kw-panel-caption", made).textContent = page.withoutAmpersands(caption);
      break;
    case GROUP_BOX:
      made = page.element("div", "kw-groupbox", parent);
      made.setAttribute("role", "group");
      page.element("span", "kw-groupbox-frame", made);
      var legend = page.element("span", "kw-groupbox-caption", made);
      page.setCaption(legend, caption);
      made.setAttribute("aria-labelledby", page.idFor(legend));
      made.kwClient = made;
      break;
    case LABEL:
      made = page.element("label", "kw-label", parent);
      var inner = page.element("span", "kw-label-text", made);
      page.setCaption(inner, caption);
      made.kwText = inner;
      made.kwBuddy = buddy;
      // A click on a label does nothing, as on the desktop; it only names its buddy.
      made.addEventListener("click", function (event) { event.preventDefault(); });
      break;
    case EDIT:
      made = page.element("input", "kw-edit", parent);
      made.type = "text";
      made.value = caption;
      made.autocomplete = "off";
      made.spellcheck = false;
      made.setAttribute("autocapitalize", "off");
      made.setAttribute("autocorrect", "off");
      // The whole text is selected whenever the focus comes to the field other than by a click
      // into it (or a touch): by Tab, an access key, a box that closed, the window activated.
      // (A touch that focuses the field gives a mousedown too; one that scrolls gives none.)
      var byClick = false;
      made.addEventListener("mousedown", function () {
        byClick = document.activeElement !== made;
      });
      made.addEventListener("focus", function () {
        if (!byClick)
          made.select();
        byClick = false;
      });
      made.addEventListener("paste", keepFirstLine);
      break;
    case BIT_BTN:
      made = page.element("button", "kw-bitbtn", parent);
      made.type = "button";
      var face = page.element("span", "kw-bitbtn-face", made);
      if (glyph)
        page.image(face, "kw-glyph", "glyphs/" + glyph, 18);
      var label = page.element("span", "kw-bitbtn-caption", face);
      page.setCaption(label, caption);
      made.setAttribute("aria-label", page.withoutAmpersands(caption));
      if (accessLetter)
        made.setAttribute("aria-keyshortcuts", "Alt+" + accessLetter.toUpperCase());
      made.addEventListener("click", function () {
        if (!page.blocked())
          page.post(page.EVENT_CLICK, formId, index);
      });
      break;
    }
    made.setAttribute("data-control", name);
    made.classList.add("kw-control");
    form.controls[index] = made;
    if (controlClass === EDIT || controlClass === LABEL)
      linkLabels(form);
  }

  // A line break never goes into the field, as into a one-line edit on the desktop: of a text
  // pasted only what comes before its first line break (CR or LF) goes in, so "7", Enter, "abc"
  // pastes "7". The browser would turn the break into a space, or drop it, and the field would
  // hold more than the count copied.
  function keepFirstLine(event) {
    var text = event.clipboardData && event.clipboardData.getData("text/plain");
    var lineBreak = text ? text.search(/[\r\n]/) : -1;
    if (lineBreak < 0)
      return;
    event.preventDefault();
    // As typed: in place of the selection, and undone as one step.
    document.execCommand("insertText", false, text.slice(0, lineBreak));
  }

  // A label names the control that its layout gives it as a buddy.
  function linkLabels(form) {
    for (var index in form.controls) {
      var label = form.controls[index];
      if (!label.kwBuddy)
        continue;
      var buddy = form.frame.querySelector('[data-control="' + CSS.escape(label.kwBuddy) + '"]');
      if (buddy)
        label.htmlFor = page.idFor(buddy);
    }
  }

  // Bounds and fonts arrive in device pixels, as the program scales its layout to the screen.
  function setBounds(formId, index, left, top, width, height) {
    var made = forms[formId].controls[index];
    made.style.left = page.css(left);
    made.style.top = page.css(top);
    if (made.kwText) {
      // A label keeps its top-left corner and takes the size of its text.
      made.style.width = made.style.height = "";
      return;
    }
    made.style.width = page.css(width);
    made.style.height = page.css(height);
    if (made.tagName === "INPUT") {
      made.kwBounds = {width: width / window.devicePixelRatio,
                       height: height / window.devicePixelRatio};
      fitFieldText(made);
    }
  }

  // A touch screen's browser zooms into a field whose text is smaller than 16 CSS pixels when
  // it takes the focus (iOS does). There the field's text is set at 16 pixels at least, and the
  // field is drawn at its layout's size by scaling it back, so that it looks as laid out.
  var LEAST_FIELD_TEXT = 16;
  function fitFieldText(made) {
    if (!made.kwBounds || !made.kwFontSize || !page.touchScreen.matches)
      return;
    var back = made.kwFontSize / LEAST_FIELD_TEXT;
    if (back >= 1)
      return;
    var border = 2, padding = 2;  // as Knobelwix.css draws the field
    made.style.fontSize = LEAST_FIELD_TEXT + "px";
    made.style.width = made.kwBounds.width / back + "px";
    made.style.height = made.kwBounds.height / back + "px";
    made.style.borderWidth = border / back + "px";
    made.style.padding = "0 " + padding / back + "px";
    made.style.transform = "scale(" + back + ")";
    made.style.transformOrigin = "0 0";
  }

  // A narrow font is drawn at three quarters of its width (the program decides which).
  var NARROW = 0.75;

  // The font of a control, or with index -1 the window's, which the controls without a font of
  // their own take.
  function setFont(formId, index, family, height, bold, colour, narrow) {
    var target = index < 0 ? forms[formId].client : forms[formId].controls[index];
    target.style.fontFamily = '"' + family + '"';
    target.style.fontSize = page.css(height);
    target.style.fontWeight = bold ? "bold" : "normal";
    if (colour >= 0)
      target.style.color = "#" + (0x1000000 + colour).toString(16).slice(1);
    if (target.tagName === "INPUT") {
      target.kwFontSize = height / window.devicePixelRatio;
      fitFieldText(target);
    }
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
    form.clientWidth = width / window.devicePixelRatio;
    form.clientHeight = height / window.devicePixelRatio;
    form.client.style.width = form.clientWidth + "px";
    form.client.style.height = form.clientHeight + "px";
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

  // The browser's own order of the controls is the form's tab order, so that it enters the
  // window at its first tab stop (Tab from the page around it) or at its last (Shift+Tab), and
  // leaves it after the last one for the next element of an embedding page.
  function numberTabStops(form) {
    for (var position = 0, at; (at = _KnobelwixTabStop(form.id, position)) >= 0; ++position)
      form.controls[at].tabIndex = position + 1;
  }

  // In a frame of another page, Tab from the last tab stop and Shift+Tab from the first move on
  // to that page, so that the window is no trap for the keyboard; on a page of its own the walk
  // goes round inside the window, as on the desktop.
  var embedded = window.self !== window.top;

  function leavesWindow(form, from, to, backwards) {
    if (!embedded || from < 0 || to < 0)
      return false;
    var step = form.controls[to].tabIndex - form.controls[from].tabIndex;
    return backwards ? step >= 0 : step <= 0;
  }

  // The page's HTML carries the main window as this side builds it (written at build time, with
  // the class kw-static), so that the browser paints it before the program has arrived; it goes
  // in the task in which the program's own shows in its place, so that no frame shows both or
  // neither.
  function removeStaticWindow(form) {
    var standIn = document.querySelector('.kw-static[data-form="' + CSS.escape(form.name) + '"]');
    if (standIn)
      standIn.remove();
  }

  function showForm(formId, focusIndex) {
    var form = forms[formId];
    if (!form.numbered) {
      form.numbered = true;
      numberTabStops(form);
    }
    removeStaticWindow(form);
    form.frame.hidden = false;
    page.place(form);
    form.focus = focusIndex;
    showDefaultFrame(form, focusIndex);
    // In a frame the window takes no focus from the page around it; that page's Tab or a
    // click brings it in.
    if (!embedded || document.hasFocus())
      restoreFocus(form);
    document.documentElement.setAttribute("data-ready", "");
  }

  function focusControl(formId, index) {
    moveFocus(forms[formId], index);
  }

  function hideForm(formId) {
    var form = forms[formId];
    page.closeSystemMenu();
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
    return page.toProgram(forms[formId].controls[index].value, lengthPointer);
  }

  function activeForm() {
    for (var id in forms)
      if (!forms[id].frame.hidden && !forms[id].minimised)
        return forms[id];
    return null;
  }

  function onFormKey(event, form) {
    var key = KEY_OTHER, character = 0;
    if (event.key === "Tab")
      key = KEY_TAB;
    else if (event.key === "Enter")
      key = KEY_ENTER;
    else if (event.key === "Escape")
      key = KEY_ESCAPE;
    else if ((character = page.typed(event)) !== 0)
      key = KEY_CHARACTER;
    if (key === KEY_OTHER)
      return;
    // Enter is the form's rule's alone: a button that it does not press (Shift, Ctrl or Alt
    // held) is not pressed by the browser's own action either.
    if (key === KEY_ENTER)
      event.preventDefault();
    var from = focusedIndex(form);
    var answer = _KnobelwixDispatchKey(form.id, key, character, event.shiftKey ? 1 : 0,
                                       event.ctrlKey || event.metaKey ? 1 : 0,
                                       event.altKey ? 1 : 0, from);
    var action = answer >> 16, target = answer & 0xffff;
    if (key === KEY_TAB) {
      // Tab and Shift+Tab walk the form's tab stops, never the browser's own walk, and with Ctrl
      // or Alt do nothing.
      if (action === ACTION_FOCUS && leavesWindow(form, from, target, event.shiftKey))
        return;  // the browser's own Tab takes the focus on to the embedding page
      event.preventDefault();
      if (action === ACTION_FOCUS)
        moveFocus(form, target);
      return;
    }
    if (action === ACTION_PASS)
      return;
    // The form's key goes no further: neither to the focused control nor to the browser, so
    // that the browser's own shortcut of the key does not fire.
    event.preventDefault();
    event.stopPropagation();
    if (action === ACTION_CLICK && (!event.repeat || key === KEY_ENTER))
      page.post(page.EVENT_CLICK, form.id, target);
  }

  function isCloseKey(event) {
    return event.key === "F4" && event.altKey && !event.ctrlKey && !event.shiftKey &&
           !event.metaKey;
  }

  // Alt+F4 closes the active window as its close box does: the top box, or else the window, which
  // ends the program. Where the system or a window manager takes the key itself (it closes the
  // browser's window there), the page never sees it.
  function closeActiveWindow(event) {
    event.preventDefault();
    event.stopPropagation();
    if (event.repeat)
      return;
    page.closeSystemMenu();
    if (page.topBox()) {
      page.closeTopBox();
      return;
    }
    for (var id in forms)
      if (!forms[id].frame.hidden) {
        page.post(page.EVENT_CLOSE, forms[id].id, 0);
        return;
      }
  }

  document.addEventListener("keydown", function (event) {
    if (isCloseKey(event)) {
      closeActiveWindow(event);
      return;
    }
    // The system menu and then the top box take the keys before any window.
    if (page.systemMenuOpen()) {
      page.onMenuKey(event);
      return;
    }
    if (page.topBox()) {
      page.onBoxKey(event, page.topBox());
      return;
    }
    if (event.key === " " && event.altKey && !event.ctrlKey && !event.shiftKey) {
      // Alt+Space opens the system menu of the window, minimised or not.
      for (var id in forms)
        if (!forms[id].frame.hidden) {
          event.preventDefault();
          page.openSystemMenu(forms[id]);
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
    if (form && !page.topBox() && focusedIndex(form) < 0)
      activate(form);
  });

  window.addEventListener("resize", function () {
    for (var id in forms)
      if (!forms[id].frame.hidden)
        page.place(forms[id]);
    page.recentreBoxes();
  });

  page.createForm = createForm;
  page.createControl = createControl;
  page.setBounds = setBounds;
  page.setFont = setFont;
  page.setClientSize = setClientSize;
  page.lineHeight = lineHeight;
  page.showForm = showForm;
  page.focusControl = focusControl;
  page.hideForm = hideForm;
  page.destroyForm = destroyForm;
  page.editText = editText;
  page.restoreFocus = restoreFocus;
  page.comeBack = comeBack;
})(KnobelwixPage);
