// The web page's back end: the game in a browser tab, compiled to WebAssembly. Only the page's entry
// installs it.
#pragma once

namespace plat::web {

// Installs the page's back end. The page (web/page.js) has set up storage and the canvas first.
void start();

}  // namespace plat::web
