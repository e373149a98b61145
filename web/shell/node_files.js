// Under node: the machine's files under /host, and the working folder the same as node's, so
// that the command line's relative paths (--input, --trace, --settings) are the machine's files.
if (typeof process === 'object' && typeof require === 'function' && typeof window === 'undefined') {
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    FS.mkdir('/host');
    FS.mount(NODEFS, { root: '/' }, '/host');
    FS.chdir('/host' + process.cwd());
  });
}
