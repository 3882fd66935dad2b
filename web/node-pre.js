// Under node, hand the module its wasm directly: newer node has a fetch() that this emscripten
// takes for a browser's and then cannot give a file path to.
if (typeof process === 'object' && process.versions && process.versions.node &&
    !Module['wasmBinary']) {
  Module['wasmBinary'] = require('fs').readFileSync(
      require('path').join(__dirname, 'korvanne-console.wasm'));
}
