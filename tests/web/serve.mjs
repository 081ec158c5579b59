// serve.mjs: a tiny static server for the built site, on 127.0.0.1 only.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { gzipSync } from "node:zlib";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".pack": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// Serves files below root; resolves to { url, close, replace, served }. By default
// nothing is cached, so every test sees the build as it is. A published site
// is served as a real server would: { compress: true } gzips what the browser
// accepts, { cache: true } lets the browser keep the files (and revalidate
// them). replace(path, body) serves the body in the file's place from then on
// (a new build's file). served lists each body sent, with its size on the wire.
export function serve(root, { compress = false, cache = false } = {}) {
  const gzipped = new Map();
  const replaced = new Map();
  const served = [];  // { file, bytes } for every body sent, in order
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    const rel = normalize(path === "/" ? "/index.html" : path);
    if (rel.includes("..")) { res.writeHead(400).end(); return; }
    let body;
    try {
      body = replaced.get(rel) ?? await readFile(join(root, rel));
    } catch {
      res.writeHead(404).end("not found");
      return;
    }
    const headers = { "content-type": TYPES[extname(rel)] || "application/octet-stream",
                      "cache-control": cache ? "max-age=600" : "no-store" };
    if (compress && /\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
      if (replaced.has(rel)) gzipped.delete(rel);
      if (!gzipped.has(rel)) gzipped.set(rel, gzipSync(body, { level: 9 }));
      body = gzipped.get(rel);
      headers["content-encoding"] = "gzip";
      headers.vary = "accept-encoding";
    }
    res.writeHead(200, headers);
    served.push({ file: rel.slice(1), bytes: body.length });
    res.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        close: () => new Promise((r) => server.close(r)),
        replace: (file, body) => replaced.set(normalize(file), body),
        served,
      });
    });
  });
}
