// Under node: the machine's files at their own paths (and under /host, as before), and the
// working folder the same as node's, so that the command line's paths (--input, --trace,
// --settings), relative or absolute, are the machine's files. Each of the machine's top
// folders but /usr is mounted over the build's own one of that name (its /tmp and /home are
// memory that is gone when the run ends: a trace written there would be lost without a word).
if (typeof process === 'object' && typeof require === 'function' && typeof window === 'undefined') {
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    var fs = require('fs');
    FS.mkdir('/host');
    FS.mount(NODEFS, { root: '/' }, '/host');
    // The build's own /dev and /proc stay (its standard streams live there), and so does its
    // /usr, which holds the fonts built into it (written there as the run starts: they must
    // never land on the machine's own).
    var keep = { dev: 1, proc: 1, sys: 1, host: 1, usr: 1 };
    fs.readdirSync('/').forEach(function (name) {
      if (keep[name]) return;
      var where = '/' + name;
      try {
        if (!fs.statSync(where).isDirectory()) return;
      } catch (e) {
        return;  // unreadable or gone: nothing to mount
      }
      try { FS.mkdir(where); } catch (e) { /* the build has one of its own: mounted over */ }
      try { FS.mount(NODEFS, { root: where }, where); } catch (e) { /* left as the build's */ }
    });
    FS.chdir(process.cwd());
  });
}
