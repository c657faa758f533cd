// Writes NAME.br and NAME.gz beside each file of the site folder that compresses, for the
// server to send to browsers that accept them:
//   node web/precompress.mjs FOLDER [--cache DIR]
// Each form carries its original's modification time: the server sends it only while the two
// agree, so an original changed later is never answered with an old body. With --cache, forms
// are kept by the original's content hash and reused, so a build that did not change a file
// does not compress it again (brotli at its best takes a while on the big ones).
import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import zlib from "node:zlib";

const brotli = promisify(zlib.brotliCompress);
const gzip = promisify(zlib.gzip);

// What is worth compressing: text, code and the packed data (its PNGs and sounds are already
// compressed, its fonts and headers are not).
const compressible = new Set([".html", ".js", ".mjs", ".css", ".wasm", ".data", ".json", ".webmanifest", ".svg", ".txt",
  ".ttf", ".ico"]);
// A form is kept only if it saves at least this share of the bytes.
const minimumSaving = 0.05;

const forms = [
  {
    suffix: ".br",
    make: (bytes) => brotli(bytes, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
        [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    }),
  },
  { suffix: ".gz", make: (bytes) => gzip(bytes, { level: 9 }) },
];

function filesUnder(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) return filesUnder(p);
    return e.isFile() ? [p] : [];
  });
}

function writeAtomically(file, bytes, time) {
  const tmp = `${file}.${process.pid}.tmp`;
  fs.writeFileSync(tmp, bytes);
  fs.utimesSync(tmp, time, time);
  fs.renameSync(tmp, file);
}

// Returns [{ file, bytes, forms: { ".br": size | null, ... } }] for the files it considered.
export async function precompress(folder, { cache } = {}) {
  const originals = filesUnder(folder).filter((f) => compressible.has(path.extname(f)));
  if (cache) fs.mkdirSync(cache, { recursive: true });
  const used = new Set();
  const report = await Promise.all(originals.map(async (file) => {
    const bytes = fs.readFileSync(file);
    const time = fs.statSync(file).mtime;
    const key = createHash("sha256").update(bytes).digest("hex");
    const row = { file, bytes: bytes.length, forms: {} };
    await Promise.all(forms.map(async ({ suffix, make }) => {
      const target = file + suffix;
      const kept = cache && path.join(cache, key + suffix);
      let packed = null;
      if (kept && fs.existsSync(kept)) packed = fs.readFileSync(kept);
      else if (kept && fs.existsSync(kept + ".none")) packed = null;
      else {
        packed = await make(bytes);
        if (packed.length > bytes.length * (1 - minimumSaving)) packed = null;
        if (kept) writeAtomically(packed ? kept : kept + ".none", packed || Buffer.alloc(0), new Date());
      }
      if (kept) used.add(path.basename(kept) + (packed ? "" : ".none"));
      if (packed) writeAtomically(target, packed, time);
      else fs.rmSync(target, { force: true });
      // The same time on both, to the digit: the original's own may be finer than a Date holds.
      fs.utimesSync(file, time, time);
      row.forms[suffix] = packed ? packed.length : null;
    }));
    return row;
  }));
  // Forms of contents no longer in the site are dropped, so the cache stays the site's size.
  if (cache) for (const name of fs.readdirSync(cache)) if (!used.has(name)) fs.rmSync(path.join(cache, name), { force: true });
  return report;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const at = args.indexOf("--cache");
  const cache = at >= 0 ? args.splice(at, 2)[1] : undefined;
  if (args.length !== 1 || (at >= 0 && !cache)) {
    console.error("usage: node web/precompress.mjs FOLDER [--cache DIR]");
    process.exit(2);
  }
  try {
    for (const row of await precompress(args[0], { cache })) {
      const sizes = Object.entries(row.forms).map(([s, n]) => `${s} ${n ?? "not worth it"}`).join(", ");
      console.log(`precompress: ${path.relative(args[0], row.file)} ${row.bytes}: ${sizes}`);
    }
  } catch (err) {
    console.error(`precompress: ${err.message}`);
    process.exit(1);
  }
}
