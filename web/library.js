// JavaScript the program links in (emcc --js-library): what SDL's own JavaScript needs that
// emscripten leaves out unless asked (emscripten's packaged SDL asks for it the same way).
mergeInto(LibraryManager.library, {
  goldrift_js_keep_sdl_needs__deps: ["$autoResumeAudioContext", "$dynCall"],
  goldrift_js_keep_sdl_needs: function () {},
});
