// Runs inside the module before main: the settings folder /save is the page's IndexedDB, read in before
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
