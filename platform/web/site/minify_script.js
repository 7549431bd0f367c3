// Writes a script of the page minified: comments and white space gone, local names shortened and
// expressions folded, as terser does it. Global names and every property stay as they are, as the
// page, Emscripten's code and the program reach each other through them.
//
//     node minify_script.js IN.js OUT.js
//
// The same input gives the same bytes, so the site stays the same from build to build.
"use strict";

const fs = require("fs");
const terser = require("terser");

const [source, target] = process.argv.slice(2);
terser.minify(fs.readFileSync(source, "utf8"), {compress: true, mangle: true})
  .then(result => fs.writeFileSync(target, result.code))
  .catch(error => {
    console.error(`${source}: ${error.message || error}`);
    process.exitCode = 1;
  });
