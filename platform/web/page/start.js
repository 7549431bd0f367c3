// Starts Knobelwix in its page: checks that the browser can run it, loads the program's module
// (Knobelwix.js and Knobelwix.wasm, which the page has asked for already) and the fonts, runs the
// program and, when it has ended, says so and puts its exit code on the document's root element
// (data-exit-code). A page that cannot start the program says why, where it can tell.
//
// The page runs it as soon as it has come (async, at the end of the body, after the window the
// HTML carries): the page's first frame waits neither for it nor, as it would for a deferred
// script, for the end of its document's loading.

"use strict";

(function () {
  var notice = document.getElementById("kw-notice");
  var started = false;   // main has been called
  var stopped = false;   // the page has said why it cannot go on

  // The page's HTML carries the main window until the program shows its own; once the page
  // says why it cannot go on, or that the program has ended, no window of it stays.
  function say(text) {
    var standIn = document.querySelector(".kw-static");
    if (standIn)
      standIn.parentNode.removeChild(standIn);
    notice.textContent = text;
    notice.hidden = false;
  }

  function cannotStart(reason) {
    if (stopped)
      return;
    stopped = true;
    say("Knobelwix konnte nicht gestartet werden. " + reason);
  }

  // All the start does (the module's compiling, the fonts, the program's script, which the page
  // asked for at once with preloads) comes after the frame that paints the main window that the
  // page's HTML carries: on a fast line the files are there before that frame, and the start
  // (compiling, running the script, the program building its own window and measuring its text)
  // would hold the frame back. A page that is not shown paints no frame (one hidden meanwhile
  // starts the program once it shows again), and one that shows no such window has none to
  // wait for.
  function afterWindowPainted(then) {
    var standIn = document.querySelector(".kw-static");
    if (!standIn || document.visibilityState !== "visible" ||
        getComputedStyle(standIn).visibility !== "visible") {
      then();
      return;
    }
    requestAnimationFrame(function () {
      setTimeout(then, 0);
    });
  }

  function start() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
      cannotStart("Dieser Browser kann kein WebAssembly ausführen, oder es ist ausgeschaltet.");
      return;
    }

    // A Content-Security-Policy that forbids compiling WebAssembly names itself in this event
    // before the compile fails.
    var refusedByPolicy = false;
    // The page runs no other code from text, so any refused evaluation is the module's.
    document.addEventListener("securitypolicyviolation", function (event) {
      if (/^script-src/.test(event.effectiveDirective) && /^(wasm-)?eval$/.test(event.blockedURI))
        refusedByPolicy = true;
    });
    var POLICY = "Die Content-Security-Policy, mit der die Seite ausgeliefert wird, verbietet " +
                 "ihr WebAssembly: Sie muss in script-src 'wasm-unsafe-eval' erlauben.";

    // The page carries its style sheet, with the faces, in its HTML. A server whose own policy
    // refuses that sheet (it allows styles by their files only) leaves it without rules; the same
    // sheet is then loaded from its file, and the faces from theirs.
    var STYLE = "Knobelwix.css";
    var carried = document.querySelector("head > style");
    var styled = carried && carried.sheet && carried.sheet.cssRules.length
      ? Promise.resolve()
      : new Promise(function (resolve, reject) {
          var sheet = document.createElement("link");
          sheet.rel = "stylesheet";
          sheet.href = STYLE;
          sheet.onload = resolve;
          sheet.onerror = function () {
            reject({reason: "Die Gestaltung der Seite (" + STYLE + ") ließ sich nicht laden."});
          };
          document.head.appendChild(sheet);
        });

    // The layouts' faces, loaded before the program measures its layout in them.
    var fonts = styled.then(function () {
      return Promise.all(Array.from(document.fonts, function (face) {
        return face.load();
      })).catch(function () {
        throw {reason: "Eine Schrift der Seite (im Ordner fonts) ließ sich nicht laden."};
      });
    });
    fonts.catch(function () {});  // reported once the program is there to start

    function ended(code) {
      document.documentElement.setAttribute("data-exit-code", String(code));
      say("Knobelwix wurde beendet. Wenn Sie die Seite neu laden, startet es wieder.");
    }

    function failed(error) {
      console.error(error);
      if (!started) {
        cannotStart(refusedByPolicy ? POLICY : "Beim Laden ist ein Fehler aufgetreten.");
        return;
      }
      if (!stopped) {
        stopped = true;
        say("Knobelwix ist mit einem Fehler beendet worden.");
      }
    }

    // The module, fetched and compiled here rather than by Emscripten's loader: at once, while
    // the browser still reads Knobelwix.js, and so that the page can tell what went wrong. The
    // fetch takes the answer to the page's own preload request.
    var MODULE = "Knobelwix.wasm";
    var compiled = fetch(MODULE, {credentials: "same-origin"}).then(function (response) {
      if (!response.ok)
        throw {reason: "Die Programmdatei " + MODULE + " ließ sich nicht laden (HTTP " +
                       response.status + ")."};
      // A server that does not say application/wasm makes streaming compilation refuse.
      var streams = typeof WebAssembly.compileStreaming === "function" &&
                    /^application\/wasm\b/.test(response.headers.get("Content-Type") || "");
      return streams ? WebAssembly.compileStreaming(response)
                     : response.arrayBuffer().then(function (bytes) {
                         return WebAssembly.compile(bytes);
                       });
    }, function () {
      throw {reason: "Die Programmdatei " + MODULE + " ließ sich nicht laden."};
    });
    compiled.catch(function () {});  // reported once the program's script asks for the module

    function instantiate(imports, receive) {
      compiled.then(function (module) {
        return WebAssembly.instantiate(module, imports);
      }).then(receive, function (error) {
        console.error(error.reason || error);
        if (error.reason)
          cannotStart(error.reason);
        else if (refusedByPolicy || /Content.Security.Policy|CSP/i.test(String(error)))
          cannotStart(POLICY);
        else
          cannotStart("Die Programmdatei " + MODULE + " ist beschädigt oder passt nicht zu " +
                      "Knobelwix.js.");
      });
      return {};
    }

    window.Module = {
      noInitialRun: true,
      instantiateWasm: instantiate,
      onRuntimeInitialized: function () {
        fonts.then(function () {
          started = true;
          // main returns when the main window has closed; Asyncify lets it wait for events.
          return Module.ccall("main", "number", [], [], {async: true});
        }, function (error) {
          cannotStart(error.reason);
          return new Promise(function () {});
        }).then(ended, failed);
      },
      onAbort: failed,
    };

    var program = document.createElement("script");
    program.src = "Knobelwix.js";
    program.onerror = function () {
      cannotStart("Die Programmdatei Knobelwix.js ließ sich nicht laden.");
    };
    document.head.appendChild(program);
  }

  afterWindowPainted(start);
})();
