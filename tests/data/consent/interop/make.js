// Writes written_by_rijndael_js.txt: the privacy text format made by another implementation
// (Node's crypto for the key and random bytes, the rijndael-js package from npm for Rijndael-256
// CBC), for the test that `StringCipher` reads it. Run once by hand:
//   npm install rijndael-js@2.0.0 && node make.js > written_by_rijndael_js.txt
// and, the other way round, `node make.js --decipher FILE` reads a file the game wrote.
const crypto = require('crypto');
const fs = require('fs');
const Rijndael = require('rijndael-js');
const pass = 'LoadspotNotice26';

if (process.argv[2] === '--decipher') {
  const all = Buffer.from(fs.readFileSync(process.argv[3], 'utf8').trim(), 'base64');
  const key = crypto.pbkdf2Sync(Buffer.from(pass, 'utf8'), all.subarray(0, 32), 1000, 32, 'sha1');
  const plain = Buffer.from(new Rijndael(key, 'cbc').decrypt(all.subarray(64), 256, all.subarray(32, 64)));
  process.stdout.write(plain.subarray(0, plain.length - plain[plain.length - 1]).toString('utf8'));
} else {
  const text = Buffer.from('Written elsewhere: Grüße from rijndael-js. Nothing leaves the machine.\n', 'utf8');
  const salt = crypto.randomBytes(32), iv = crypto.randomBytes(32);
  const key = crypto.pbkdf2Sync(Buffer.from(pass, 'utf8'), salt, 1000, 32, 'sha1');
  const pad = 32 - (text.length % 32);
  const padded = Buffer.concat([text, Buffer.alloc(pad, pad)]);
  const enc = Buffer.from(new Rijndael(key, 'cbc').encrypt(padded, 256, iv));
  // rijndael-js pads with zeros itself only when the length is not whole blocks; it is here.
  process.stdout.write(Buffer.concat([salt, iv, enc.subarray(0, padded.length)]).toString('base64') + '\n');
}
