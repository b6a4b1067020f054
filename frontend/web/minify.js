// Makes a page's script or style smaller for serving: the same program or
// style without its comments and the blanks a reader needs.
//
//   node minify.js TERSER IN OUT
//
// A script is parsed (acorn) and printed again compactly by the printer of
// terser (TERSER: its terser.js, which emscripten ships), with the names
// local to its functions shortened; its top-level names stay, as the pages
// and the program call one another by them. A style loses its comments and
// runs of blanks, and the blanks around braces, semicolons and commas.
"use strict";

const fs = require("fs");
const [terserPath, input, output] = process.argv.slice(2);
const text = fs.readFileSync(input, "utf8");
let small;
if (input.endsWith(".css")) {
    small = text.replace(/\/\*[\s\S]*?\*\//g, "").replace(/\s+/g, " ").replace(/ ?([{};,]) ?/g, "$1").trim() + "\n";
} else {
    const acorn = require("acorn");
    const terser = require(terserPath);
    const tree = terser.AST_Node.from_mozilla_ast(acorn.parse(text, { ecmaVersion: 2022 }));
    tree.figure_out_scope({});
    tree.compute_char_frequency({});
    tree.mangle_names({});
    small = tree.print_to_string({ beautify: false }) + "\n";
}
fs.writeFileSync(output, small);
