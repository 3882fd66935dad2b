// Before the game starts in the page: one tab at a time (as one process at a time on the
// desktop), then the record's storage read back from IndexedDB.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  addRunDependency('korvanne-lock');
  addRunDependency('korvanne-storage');
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  var status = Module['korvanneStatus'] || function () {};

  function load() {
    removeRunDependency('korvanne-lock');
    FS.syncfs(true, function (err) {
      if (err) {
        // The game then starts from what memory holds and says so; nothing stored is touched.
        console.error('Korvanne: cannot read the saved game from this browser: ' + err);
      }
      removeRunDependency('korvanne-storage');
    });
  }
  function refuse() {
    Module['korvanneRefused'] = true;
    status('Korvanne is already open in another tab.\nClose it there to play here.');
  }
  if (!navigator.locks) {
    // No Web Locks (a page served over plain http from another machine): the tabs ask each
    // other over a BroadcastChannel instead, and the one already playing answers.
    if (typeof BroadcastChannel === 'undefined') {
      load();
      return;
    }
    var channel = new BroadcastChannel('korvanne-game');
    var answered = false;
    channel.onmessage = function (e) {
      if (e.data === 'playing') answered = true;
    };
    channel.postMessage('anyone');
    setTimeout(function () {
      if (answered) {
        channel.close();
        refuse();
        return;
      }
      channel.onmessage = function (e) {
        if (e.data === 'anyone') channel.postMessage('playing');
      };
      load();
    }, 500);
    return;
  }
  // A reload lets go of the old page's lock a moment after the new page asks: wait a little.
  var giveUp = new AbortController();
  var timer = setTimeout(function () { giveUp.abort(); }, 3000);
  navigator.locks.request('korvanne-game', { signal: giveUp.signal }, function () {
    clearTimeout(timer);
    load();
    return new Promise(function () {});  // held while the page lives
  }).catch(refuse);
});

// Writes the storage out to IndexedDB; a call while a write runs makes one more after it.
(function () {
  var running = false, again = false;
  Module['korvanneSynced'] = 0;
  Module['korvanneSync'] = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('Korvanne: cannot write the saved game to this browser: ' + err);
      else Module['korvanneSynced']++;
      if (again) {
        again = false;
        Module['korvanneSync']();
      }
    });
  };
})();

// Each drawn frame's own work in milliseconds and when it was drawn, and when the game first
// showed: the figures a test reads from the page.
Module['korvanneFrames'] = [];
Module['korvanneFrameTimes'] = [];
Module['korvanneFrame'] = function (ms) {
  var frames = Module['korvanneFrames'], times = Module['korvanneFrameTimes'];
  if (frames.length >= 20000) {
    frames.shift();
    times.shift();
  }
  frames.push(ms);
  times.push(performance.now());
  if (Module['korvanneFirstFrame'] === undefined) {
    Module['korvanneFirstFrame'] = performance.now();
    if (Module['korvanneStatus']) Module['korvanneStatus']('');
  }
};
