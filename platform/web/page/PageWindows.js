// Classic windows in the page: the frame, the caption bar with its icon, caption and boxes, moving
// by the caption bar, centring, minimising and maximising as far as a page can, the system menu.

(function (page) {
  "use strict";

  // The viewport's size in CSS pixels without scroll bars, read before the page holds a window
  // and again after every resize, so that placing a window never waits for a layout of the page.
  var viewport = null;
  function viewportSize() {
    if (!viewport)
      viewport = {width: document.documentElement.clientWidth,
                  height: document.documentElement.clientHeight};
    return viewport;
  }
  window.addEventListener("resize", function () { viewport = null; });

  // What a window's frame adds to its client area, in CSS pixels, as Knobelwix.css draws it:
  // a border of one pixel and a padding of two on each side, and the caption bar of 18 pixels
  // with one below it.
  var FRAME_WIDTH = 2 * (1 + 2), FRAME_HEIGHT = 2 * (1 + 2) + 18 + 1;

  function frameSize(clientWidth, clientHeight) {
    return {width: clientWidth + FRAME_WIDTH, height: clientHeight + FRAME_HEIGHT};
  }

  // On a narrow touch screen (a phone's: its narrower side less than two windows wide) the
  // windows are scaled as a whole, so that the main window takes most of that side (and never
  // more than the screen's height) in either orientation; the layout inside stays as it is. A
  // desktop's and a tablet's windows keep their pixels.
  var touchScreen = window.matchMedia("(pointer: coarse)");
  var scale = 1;

  function scaleFor(size) {
    var room = viewportSize();
    var narrower = Math.min(room.width, room.height);
    if (!touchScreen.matches || narrower >= 2 * size.width)
      return 1;
    var fill = 0.95;
    return Math.min(fill * narrower / size.width, fill * room.height / size.height);
  }

  function applyScale(frame) {
    frame.style.transform = scale === 1 ? "" : "scale(" + scale + ")";
  }

  // A classic window: frame, caption bar with icon, caption and caption buttons, client area.
  function makeWindow(caption, buttons) {
    viewportSize();
    var frame = page.element("div", "kw-window");
    frame.hidden = true;
    var bar = page.element("div", "kw-caption-bar", frame);
    var icon = null;
    if (buttons.icon)
      icon = page.image(bar, "kw-caption-icon", "icons/MAINICON", 16);
    var title = page.element("span", "kw-caption", bar);
    title.setAttribute("data-caption", "");
    title.textContent = caption;
    var boxes = page.element("span", "kw-caption-buttons", bar);
    var made = {frame: frame, bar: bar, title: title, icon: icon};
    [["minimise", "Minimieren"], ["maximise", "Maximieren"], ["close", "Schließen"]].forEach(
      function (entry) {
        if (!buttons[entry[0]])
          return;
        var button = page.element("button", "kw-caption-button kw-" + entry[0], boxes);
        button.type = "button";
        button.tabIndex = -1;
        button.title = entry[1];
        button.setAttribute("data-caption-button", entry[0]);
        page.element("span", "kw-caption-glyph", button);
        // A caption button takes no focus from the control that has it.
        button.addEventListener("mousedown", function (event) { event.preventDefault(); });
        made[entry[0]] = button;
      });
    made.client = page.element("div", "kw-client", frame);
    document.body.appendChild(frame);
    return made;
  }

  // Where a window of that size (CSS pixels, before scaling; measured when not given) stands in
  // the viewport, by the program's rule.
  function centre(frame, size) {
    size = size || {width: frame.offsetWidth, height: frame.offsetHeight};
    var room = viewportSize();
    var packed = _KnobelwixCentredPosition(room.width, room.height,
                                           Math.round(size.width * scale),
                                           Math.round(size.height * scale));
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
      page.restoreFocus(form);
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
    page.restoreFocus(form);
  }

  function place(form) {
    var frame = form.frame;
    var size = frameSize(form.clientWidth, form.clientHeight);
    scale = scaleFor(size);
    applyScale(frame);
    frame.style.width = frame.style.height = "";
    var room = viewportSize();
    if (form.minimised) {
      frame.style.left = "0px";
      frame.style.top = Math.max(0, room.height - frame.offsetHeight * scale) + "px";
    } else if (form.maximised) {
      frame.style.left = frame.style.top = "0px";
      frame.style.width = room.width / scale + "px";
      frame.style.height = room.height / scale + "px";
    } else if (!form.placed) {
      // At the origin first: should the viewport be read again, a window restored where
      // minimising put it would hang out of it, and the scroll bar that brings would narrow
      // the room it is centred in.
      frame.style.left = frame.style.top = "0px";
      centre(frame, size);
    } else {
      frame.style.left = form.left;
      frame.style.top = form.top;
    }
    if (!form.minimised && !form.maximised) {
      form.left = frame.style.left;
      form.top = frame.style.top;
    }
  }

  // The system menu of a window: restore, minimise, maximise and close, each where it applies.
  var systemMenu = null;

  function openSystemMenu(form) {
    closeSystemMenu();
    var menu = page.element("div", "kw-menu", document.body);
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
      ["Schließen", true, function () { page.post(page.EVENT_CLOSE, form.id, 0); }],
    ];
    var items = [];
    entries.forEach(function (entry) {
      if (!entry) {
        page.element("div", "kw-menu-separator", menu).setAttribute("role", "separator");
        return;
      }
      var item = page.element("div", "kw-menu-item", menu);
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
      page.comeBack(closed.returnFocus);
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

  function systemMenuOpen() {
    return systemMenu !== null;
  }

  page.makeWindow = makeWindow;
  page.centre = centre;
  page.frameSize = frameSize;
  page.applyScale = applyScale;
  page.scale = function () { return scale; };
  page.viewportSize = viewportSize;
  page.touchScreen = touchScreen;
  page.dragByCaption = dragByCaption;
  page.minimise = minimise;
  page.maximise = maximise;
  page.place = place;
  page.openSystemMenu = openSystemMenu;
  page.closeSystemMenu = closeSystemMenu;
  page.systemMenuOpen = systemMenuOpen;
  page.onMenuKey = onMenuKey;
})(KnobelwixPage);
