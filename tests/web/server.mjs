// A tiny static web server for the page's tests: the files of one folder on 127.0.0.1, gzipped when
// the browser asks for it (as a real server would send them), nothing else.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { gzipSync } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8", ".wasm": "application/wasm", ".txt": "text/plain; charset=cp437",
  ".png": "image/png",
  ".svg": "image/svg+xml", ".webmanifest": "application/manifest+json",
};

// Each file compressed once for as long as its bytes stay the same, as a server sending compressed
// copies made beforehand would.
const compressed = new Map();
function gzipped(file, body) {
  const kept = compressed.get(file);
  if (kept && kept.plain.equals(body)) return kept.packed;
  const packed = gzipSync(body, { level: 9 });
  compressed.set(file, { plain: body, packed });
  return packed;
}

// Starts serving root on the port (0: any free one); resolves to { url, close() }. close() ends the
// connections still open as well, so that nothing more reaches the browser.
export function serve(root, port = 0) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
    if (!file.startsWith(normalize(root))) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = await readFile(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    const headers = { "Content-Type": TYPES[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
    if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
      body = gzipped(file, body);
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers).end(body);
  });
  return new Promise((resolve) => {
    server.listen(port, "127.0.0.1", () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((done) => {
        server.close(done);
        server.closeAllConnections();
      }) });
    });
  });
}

// Run directly: serves a folder until stopped (node server.mjs FOLDER [PORT]).
if (import.meta.url === `file://${process.argv[1]}`) {
  const root = process.argv[2] || ".";
  const { url } = await serve(root, Number(process.argv[3] || 8000));
  console.log(`serving ${root} at ${url}`);
}
