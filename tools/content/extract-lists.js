// extract-lists.js: dumps the word lists of the npm sources as plain text, one
// entry a line, so the generator itself needs no JavaScript. Nothing is chosen
// here: every entry is written as the package holds it, in the package's order.
'use strict';

const fs = require('fs');
const path = require('path');

const outDir = process.argv[2];
if (!outDir) {
  console.error('usage: node extract-lists.js OUTDIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const here = __dirname;
const pkgDir = (name) => path.join(here, 'node_modules', name);

function writeList(file, entries) {
  if (!Array.isArray(entries)) throw new Error(file + ': not a list');
  for (const e of entries) {
    if (typeof e !== 'string') throw new Error(file + ': entry is not a string');
    // A line break inside an entry would split it in two on the C++ side.
    if (/[\r\n]/.test(e)) throw new Error(file + ': entry holds a line break');
  }
  fs.writeFileSync(path.join(outDir, file), entries.map((e) => e + '\n').join(''));
}

// The JSON sources are read as data, not through the packages' entry points,
// which hand back compressed dictionaries.
function readJson(name, rel) {
  return JSON.parse(fs.readFileSync(path.join(pkgDir(name), rel), 'utf8'));
}

for (const [lang, pkg] of [['pt', '@zxcvbn-ts/language-pt-br'], ['en', '@zxcvbn-ts/language-en']]) {
  writeList(lang + '-common.txt', readJson(pkg, 'src/commonWords.json'));
  writeList(lang + '-firstnames.txt', readJson(pkg, 'src/firstnames.json'));
  writeList(lang + '-lastnames.txt', readJson(pkg, 'src/lastnames.json'));
}

writeList('naughty-pt.txt', readJson('naughty-words', 'pt.json'));
writeList('naughty-en.txt', readJson('naughty-words', 'en.json'));

// bad-words builds its list from its own words plus badwords-list.
const { Filter } = require(pkgDir('bad-words'));
writeList('bad-words-en.txt', new Filter().list);

// piii-filters keeps each root with its endings: [stem, [endings]], or a list
// of such pairs and plain word lists.
function piiiWords(node) {
  if (!Array.isArray(node)) throw new Error('piii-filters: unexpected entry');
  if (node.length === 2 && typeof node[0] === 'string' && Array.isArray(node[1])) {
    return node[1].map((ending) => {
      if (typeof ending !== 'string') throw new Error('piii-filters: ending is not a string');
      return node[0] + ending;
    });
  }
  return node.flatMap((e) => (typeof e === 'string' ? [e] : piiiWords(e)));
}
const piii = require(pkgDir('piii-filters'));
writeList('piii-pt.txt', Object.keys(piii).sort().flatMap((root) => piiiWords(piii[root])));

writeList('leo-profanity-en.txt', readJson('leo-profanity', 'dictionary/default.json'));

// Versions for the report, straight from each installed package.json.
const versions = [];
const lock = JSON.parse(fs.readFileSync(path.join(here, 'package-lock.json'), 'utf8'));
for (const key of Object.keys(lock.packages).filter((k) => k !== '').sort()) {
  const name = key.replace(/^node_modules\//, '');
  const meta = JSON.parse(fs.readFileSync(path.join(pkgDir(name), 'package.json'), 'utf8'));
  versions.push(meta.name + ' ' + meta.version + ' ' + (meta.license || 'unknown'));
}
writeList('npm-versions.txt', versions);
