// Writes the page with the program's main window in its HTML, so that the browser paints the
// window before the program's module has arrived: the program itself (Knobelwix.js and
// Knobelwix.wasm) is run here, in Node, on a small stand-in for the page's document, until it
// shows its first window; that window's elements, as the page's side (Page*.js) made them, are
// written as markup, and what they were styled with as rules appended to the style sheet (the
// page's Content-Security-Policy refuses style attributes), which the HTML carries inline. The
// text is measured in the served faces' metrics (face_metrics.py), as the browser's canvas
// measures it, at a device pixel ratio of 1 in a viewport of the desktop's. So the markup is
// what the page's side builds, at the geometry the program's own layout scaling gives, and the
// window has one description only.
//
//     node prerender_window.js SITE_DIR METRICS.json PAGE.html STYLE.css OUT.html OUT.css
//
// SITE_DIR holds the built Knobelwix.js and Knobelwix.wasm, and the fonts. The window is
// written inert and hidden (the style sheet shows it), with the class kw-static, and centred
// by its rule as the program centres it; the page's side removes it when the program shows its
// own (PageForms.js), and start.js when the page cannot start. The same input gives the same
// bytes.
"use strict";

const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const vm = require("vm");

const [siteDir, metricsFile, pageFile, styleFile, outPage, outStyle] = process.argv.slice(2);
const STATIC_CLASS = "kw-static";

// ---- the page's document, as far as the page's side uses it before its first window shows ----

// Properties that an element's attributes carry, by the attribute's name.
const REFLECTED = {id: "id", className: "class", title: "title", alt: "alt", src: "src",
                   srcset: "srcset", type: "type", htmlFor: "for", autocomplete: "autocomplete",
                   tabIndex: "tabindex", width: "width", height: "height"};
const BOOLEAN = ["hidden", "inert"];
const TRUE_OR_FALSE = ["draggable", "spellcheck"];
const VOID_ELEMENTS = new Set(["img", "input"]);

class Text {
  constructor(data) {
    this.data = String(data);
    this.parent = null;
  }
}

class Element {
  constructor(tag) {
    this.localName = tag;
    this.tagName = tag.toUpperCase();
    this.attributes = new Map();
    this.children = [];
    this.parent = null;
    this.value = "";
    // The style's declarations by their CSS names, as set (fontSize is font-size).
    const declarations = this.declarations = new Map();
    const cssName = name => name.replace(/[A-Z]/g, letter => "-" + letter.toLowerCase());
    this.style = new Proxy({}, {
      set(_, name, value) {
        if (value === "" || value === null)
          declarations.delete(cssName(name));
        else
          declarations.set(cssName(name), String(value));
        return true;
      },
      get: (_, name) => declarations.get(cssName(name)) || "",
    });
    const element = this;
    this.classList = {
      contains: name => element.classes().includes(name),
      add: (...names) => names.forEach(name => element.classList.toggle(name, true)),
      toggle(name, force) {
        const classes = element.classes().filter(other => other !== name);
        const on = force === undefined ? !element.classList.contains(name) : Boolean(force);
        element.className = (on ? classes.concat(name) : classes).join(" ");
        return on;
      },
    };
  }

  classes() {
    return (this.getAttribute("class") || "").split(" ").filter(Boolean);
  }

  setAttribute(name, value) { this.attributes.set(name.toLowerCase(), String(value)); }
  getAttribute(name) {
    return this.attributes.has(name) ? this.attributes.get(name) : null;
  }
  hasAttribute(name) { return this.attributes.has(name); }
  removeAttribute(name) { this.attributes.delete(name); }

  appendChild(child) {
    if (child.parent)
      child.parent.children.splice(child.parent.children.indexOf(child), 1);
    child.parent = this;
    this.children.push(child);
    return child;
  }

  get textContent() {
    return this.children.map(child => child.data !== undefined ? child.data : child.textContent)
      .join("");
  }
  set textContent(text) {
    this.children = [];
    if (text !== "")
      this.appendChild(new Text(text));
  }

  // Only what the page's side asks for: one element by its classes and attribute values, as
  // in .kw-static[data-form="Form1"].
  querySelector(selector) {
    const parts = selector.match(/\.[\w-]+|\[[\w-]+="[^"]*"\]/g) || [];
    if (parts.join("") !== selector || !parts.length)
      throw new Error(`the stand-in document cannot find ${selector}`);
    const matches = element => parts.every(part => {
      if (part[0] === ".")
        return element.classList.contains(part.slice(1));
      const [, name, value] = /^\[([\w-]+)="(.*)"\]$/.exec(part);
      return element.getAttribute(name) === value;
    });
    for (const child of this.children) {
      if (!(child instanceof Element))
        continue;
      if (matches(child))
        return child;
      const found = child.querySelector(selector);
      if (found)
        return found;
    }
    return null;
  }

  getContext() { return measuring; }
  addEventListener() {}
  focus() {}
}

for (const [property, attribute] of Object.entries(REFLECTED))
  Object.defineProperty(Element.prototype, property, {
    get() { return this.getAttribute(attribute) || ""; },
    set(value) { this.setAttribute(attribute, value); },
  });
for (const property of BOOLEAN)
  Object.defineProperty(Element.prototype, property, {
    get() { return this.hasAttribute(property); },
    set(on) {
      if (on) this.setAttribute(property, ""); else this.removeAttribute(property);
    },
  });
for (const property of TRUE_OR_FALSE)
  Object.defineProperty(Element.prototype, property, {
    get() { return this.getAttribute(property) === "true"; },
    set(on) { this.setAttribute(property, on ? "true" : "false"); },
  });

// The canvas that the page's side measures text with, in the served faces' metrics. The
// browsers' canvases give a text's width as the sum of its characters' advances.
const faces = JSON.parse(fs.readFileSync(metricsFile, "utf8")).faces;
const measuring = {
  font: "",
  measureText(sample) {
    const font = /^(bold )?([\d.]+)px "([^"]+)"$/.exec(this.font);
    const face = font && faces.find(face => face.family === font[3] && face.bold === !!font[1]);
    if (!face)
      throw new Error(`the site serves no face for the font ${this.font}`);
    const scale = Number(font[2]) / face.unitsPerEm;
    let width = 0;
    for (const character of sample) {
      const advance = face.advances[character.codePointAt(0)];
      if (advance === undefined)
        throw new Error(`the face of ${this.font} has no ${JSON.stringify(character)}`);
      width += advance * scale;
    }
    return {width: width, fontBoundingBoxAscent: face.ascent * scale,
            fontBoundingBoxDescent: face.descent * scale};
  },
};

// The desktop's viewport; the window is centred in the reader's by its rule (windowRules).
const documentElement = new Element("html");
documentElement.clientWidth = 1024;
documentElement.clientHeight = 768;
const body = documentElement.appendChild(new Element("body"));
const document = {
  documentElement: documentElement,
  body: body,
  head: documentElement.appendChild(new Element("head")),
  activeElement: body,
  title: "",
  createElement: tag => new Element(tag),
  createTextNode: data => new Text(data),
  hasFocus: () => false,
  addEventListener() {},
  removeEventListener() {},
  querySelector: selector => documentElement.querySelector(selector),
};

// ---- the window as markup and rules -----------------------------------------------------------

function escapeText(text) {
  return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
}

function escapeAttribute(text) {
  return text.replace(/&/g, "&amp;").replace(/"/g, "&quot;");
}

function markup(element) {
  const attributes = [...element.attributes].map(([name, value]) =>
    BOOLEAN.includes(name) && value === "" ? name : `${name}="${escapeAttribute(value)}"`);
  if (element.localName === "input" && element.value !== "")
    attributes.push(`value="${escapeAttribute(element.value)}"`);
  const open = `<${[element.localName, ...attributes].join(" ")}>`;
  if (VOID_ELEMENTS.has(element.localName))
    return open;
  const inside = element.children.map(child =>
    child instanceof Element ? markup(child) : escapeText(child.data)).join("");
  return `${open}${inside}</${element.localName}>`;
}

// Each element's style as a rule of its own: the window's client area, and each control by
// its name. The window's own place is its centring rule's.
function selectorOf(element, frame) {
  const inWindow = `.${STATIC_CLASS}`;
  if (element.hasAttribute("data-control"))
    return `${inWindow} [data-control="${element.getAttribute("data-control")}"]`;
  if (element.parent === frame && element.classList.contains("kw-client"))
    return `${inWindow}>.kw-client`;
  throw new Error(`the page styles an element of the window that no rule can name: ` +
                  markup(element).slice(0, 80));
}

function styleRules(element, frame, rules) {
  if (element !== frame && element.declarations.size) {
    const declarations = [...element.declarations].map(([name, value]) => `${name}:${value}`);
    rules.push(`${selectorOf(element, frame)}{${declarations.join(";")}}`);
  }
  for (const child of element.children)
    if (child instanceof Element)
      styleRules(child, frame, rules);
  return rules;
}

// Where the program puts the window (CentredPosition): half the room the viewport leaves beside
// it, truncated, and never above or left of the viewport's corner. The viewport's size is the
// containing block's of the fixed window (PageWindows.js reads it without scroll bars too).
function centringRule(page, frame) {
  const others = [...frame.declarations.keys()].filter(name => !["left", "top"].includes(name));
  if (others.length)
    throw new Error(`the page styles the window's frame with ${others.join(", ")}`);
  const client = frame.children.find(child => child.classList.contains("kw-client"));
  const size = page.frameSize(parseFloat(client.style.width), parseFloat(client.style.height));
  const half = extent => `max(0px,round(down,(100% - ${extent}px)/2,1px))`;
  return `.${STATIC_CLASS}{left:${half(size.width)};top:${half(size.height)}}`;
}

// The window shows only where it looks exactly as the program's will: at the device pixel ratio
// it is laid out for, and not on a touch screen, where the page may scale the window as a whole
// (PageWindows.js); elsewhere the first paint waits for the program.
function hiddenRule(page) {
  return `@media not all and (resolution:${window.devicePixelRatio}dppx),` +
         `${page.touchScreen.media}{.${STATIC_CLASS}{visibility:hidden}}`;
}

// The one place in the text where `part` stands, which is replaced by `by`.
function replaceOnce(text, part, by, what) {
  if (text.split(part).length !== 2)
    throw new Error(`${what} does not hold ${JSON.stringify(part)} once`);
  return text.replace(part, () => by);
}

// The style sheet as the page carries it in its HTML: with the faces in it as data: URLs, so
// that the first frame waits for no other file. The page's policy allows that one sheet by its
// hash, and fonts from data: URLs, which only an allowed sheet can name.
function inlineStyle(style) {
  const faces = /url\("(fonts\/[\w-]+\.woff2)"\) format\("woff2"\)/g;
  const inline = style.replace(faces, (_, file) =>
    `url("data:font/woff2;base64,${fs.readFileSync(path.join(siteDir, file))
      .toString("base64")}") format("woff2")`);
  if (inline === style)
    throw new Error(`${styleFile} names no face of the site`);
  const hash = crypto.createHash("sha256").update(inline, "utf8").digest("base64");
  return {text: inline, source: `'sha256-${hash}'`};
}

// The page carries the style sheet, and also keeps it as a file of its own, which names the
// faces by their files, for a server whose policy refuses the inline sheet: start.js then loads
// that one (and the faces' files), and the window in the HTML stays hidden until it applies.
function writeSite(page, frame) {
  const rules = [centringRule(page, frame), ...styleRules(frame, frame, []), hiddenRule(page)];
  frame.classList.add(STATIC_CLASS);
  frame.inert = true;
  frame.hidden = true;
  const style = fs.readFileSync(styleFile, "utf8") + rules.join("") + "\n";
  const inline = inlineStyle(style);
  let html = fs.readFileSync(pageFile, "utf8");
  html = replaceOnce(html, '<link rel="stylesheet" href="Knobelwix.css">',
                     `<style>${inline.text}</style>`, pageFile);
  html = replaceOnce(html, "style-src 'self';", `style-src 'self' ${inline.source};`, pageFile);
  html = replaceOnce(html, "font-src 'self';", "font-src 'self' data:;", pageFile);
  // Before the start script, which runs as soon as it has come, and finds the window there.
  const start = '<script src="start.js" async></script>';
  html = replaceOnce(html, start, markup(frame) + "\n" + start, pageFile);
  fs.writeFileSync(outPage, html);
  fs.writeFileSync(outStyle, style);
}

// ---- the program, up to its first window ---------------------------------------------------

const window = vm.createContext({
  document: document,
  location: {pathname: "/Knobelwix.html", href: "https://localhost/Knobelwix.html"},
  navigator: {},
  devicePixelRatio: 1,
  scrollX: 0,
  scrollY: 0,
  CSS: {escape: name => name.replace(/["\\]/g, "\\$&")},  // the forms' names are identifiers
  matchMedia: query => ({media: query, matches: false, addEventListener() {}}),
  addEventListener() {},
  removeEventListener() {},
  setTimeout: setTimeout,
  clearTimeout: clearTimeout,
  console: console,
});
window.window = window.self = window.top = window;

let written = false;
function fail(error) {
  console.error(`prerender_window.js: ${error && error.stack || error}`);
  process.exit(1);
}

const wasm = fs.readFileSync(path.join(siteDir, "Knobelwix.wasm"));
window.Module = {
  noInitialRun: true,
  instantiateWasm(imports, receive) {
    WebAssembly.instantiate(wasm, imports).then(made => receive(made.instance), fail);
    return {};
  },
  onRuntimeInitialized() {
    const page = window.KnobelwixPage;
    const showForm = page.showForm;
    page.showForm = function () {
      showForm.apply(this, arguments);
      if (written)
        return;
      written = true;
      const frame = body.children.find(child => child.hasAttribute("data-form") &&
                                                !child.hidden);
      try {
        writeSite(page, frame);
      } catch (error) {
        fail(error);
      }
    };
    Promise.resolve(window.Module.ccall("main", "number", [], [], {async: true}))
      .catch(fail);
  },
  onAbort: fail,
};
try {
  vm.runInContext(fs.readFileSync(path.join(siteDir, "Knobelwix.js"), "utf8"), window,
                  {filename: "Knobelwix.js"});
} catch (error) {
  fail(error);
}
process.on("beforeExit", () => {
  if (!written)
    fail("the program ended or waited without showing a window");
});
