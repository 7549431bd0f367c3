// Starts Knobelwix in its page: checks that the browser can run it, loads the program's module
// (Knobelwix.js and Knobelwix.wasm) and the fonts, runs the program and, when it has ended,
// says so and puts its exit code on the document's root element (data-exit-code).

"use strict";

(function () {
  var notice = document.getElementById("kw-notice");

  function say(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    say("Knobelwix braucht WebAssembly. Dieser Browser kann es nicht ausführen, " +
        "oder es ist ausgeschaltet.");
    return;
  }

  // The layouts' faces, loaded before the program measures its layout in them.
  var fonts = Promise.all(Array.from(document.fonts, function (face) {
    return face.load().catch(function () { return null; });
  }));

  function ended(code) {
    document.documentElement.setAttribute("data-exit-code", String(code));
    say("Knobelwix wurde beendet. Wenn Sie die Seite neu laden, startet es wieder.");
  }

  function failed(error) {
    say("Knobelwix ist mit einem Fehler beendet worden.");
    console.error(error);
  }

  window.Module = {
    noInitialRun: true,
    onRuntimeInitialized: function () {
      fonts.then(function () {
        // main returns when the main window has closed; Asyncify lets it wait for events.
        return Module.ccall("main", "number", [], [], {async: true});
      }).then(ended, failed);
    },
    onAbort: failed,
  };

  var program = document.createElement("script");
  program.src = "Knobelwix.js";
  program.onerror = function () {
    say("Knobelwix konnte nicht geladen werden.");
  };
  document.head.appendChild(program);
})();
