// Reads a 999 with node-x12 in strict mode and prints, for each batch it answers,
// "<control number> <status>": R when an IK5 or the AK9 is R, M, W or X; else E when one is E;
// else A. (node-x12 refuses a TA1 outside a functional group, so a TA1 alone is not read here.)
//   NODE_PATH=<node-x12 install>/node_modules node x12-999-status.js <file>
'use strict'
const fs = require('fs')
const { X12Parser } = require('node-x12')

const read = new X12Parser(true).parse(fs.readFileSync(process.argv[2], 'latin1'))
const rejected = (code) => ['R', 'M', 'W', 'X'].includes(code)
for (const interchange of Array.isArray(read) ? read : [read]) {
  for (const group of interchange.functionalGroups || []) {
    for (const set of group.transactions) {
      let batch = ''
      const codes = []
      for (const segment of set.segments) {
        const e = (n) => (segment.elements[n - 1] ? segment.elements[n - 1].value : '')
        if (segment.tag === 'AK1') batch = e(2)
        else if (segment.tag === 'IK5' || segment.tag === 'AK9') codes.push(e(1))
      }
      const status = codes.some(rejected) ? 'R' : codes.includes('E') ? 'E' : 'A'
      console.log(`${Number(batch)} ${status}`)
    }
  }
}
