// serve.mjs: a tiny static server for the built site, on 127.0.0.1 only.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".pack": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// Serves files below root; resolves to { url, close, replace }. replace(path,
// body) serves the body in the file's place from then on (a new build's file).
export function serve(root) {
  const replaced = new Map();
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    const rel = normalize(path === "/" ? "/index.html" : path);
    if (rel.includes("..")) { res.writeHead(400).end(); return; }
    try {
      const body = replaced.get(rel) ?? await readFile(join(root, rel));
      res.writeHead(200, { "content-type": TYPES[extname(rel)] || "application/octet-stream",
                           "cache-control": "no-store" });
      res.end(body);
    } catch {
      res.writeHead(404).end("not found");
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        close: () => new Promise((r) => server.close(r)),
        replace: (file, body) => replaced.set(normalize(file), body),
      });
    });
  });
}
