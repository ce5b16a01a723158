// Runs inside the module. The settings folder /save is the page's IndexedDB, read in before
// the game opens its settings, and written back when the game asks (Module.saveSettings, after a frame
// whose commit changed the file). One copy runs at a time; a request meanwhile runs once it is done.
Module.preRun = (Module.preRun || []).concat(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('save');
  FS.syncfs(true, function (error) {
    if (error) console.error('the saved settings could not be read: ' + error);
    removeRunDependency('save');
  });
});

(function () {
  var copying = false, again = false;
  Module.saveSettings = function () {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (error) {
      if (error) console.error('the settings could not be saved: ' + error);
      copying = false;
      if (again) { again = false; Module.saveSettings(); }
    });
  };
})();

// Browsers start sound only after a gesture, and on a phone a touch's start is not one: its end is. SDL
// resumes its audio on the first key, mouse press or touch start only, so the ends of touches and clicks
// resume it too, until it runs.
(function () {
  var events = ['touchend', 'pointerup', 'click', 'keydown'];
  function resume() {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio || audio.state !== 'suspended') return;
    audio.resume().then(function () {
      if (audio.state === 'running')
        events.forEach(function (e) { document.removeEventListener(e, resume, true); });
    });
  }
  events.forEach(function (e) { document.addEventListener(e, resume, true); });
})();
