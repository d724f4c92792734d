// Serves the page's folder on 127.0.0.1 only: node serve.js DIR PORT. Prints the address.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const [rootArgument, portText] = process.argv.slice(2);
const root = path.resolve(rootArgument || '.');
const port = parseInt(portText || '8000', 10);
const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

const server = http.createServer(function (request, response) {
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch (e) {
    response.writeHead(400).end();
    return;
  }
  if (name === '/') name = '/vorelin.html';
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root + path.sep) || !types[path.extname(file)]) {
    response.writeHead(404).end();
    return;
  }
  fs.readFile(file, function (error, bytes) {
    if (error) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)], 'Cache-Control': 'no-cache'});
    response.end(bytes);
  });
});
server.on('error', function (error) {
  console.error('vorelin web: ' + error.message);
  process.exit(1);
});
server.listen(port, '127.0.0.1', function () {
  console.log('vorelin in a browser: http://127.0.0.1:' + server.address().port + '/vorelin.html');
});
