// Reads an 837 with node-x12 (strict) and checks what a payer adds up: SE01 against the set,
// CLM02 against the sum of its lines' SV102/SV302, the HL parent chain, and each REF*6R under a
// line of its own claim. Prints "ok <segments>" or the faults, one a line (exit status 1).
//   NODE_PATH=<node-x12 install>/node_modules node x12-check.js <file>
'use strict'
const fs = require('fs')
const { X12Parser } = require('node-x12')

const interchange = new X12Parser(true).parse(fs.readFileSync(process.argv[2], 'latin1'))
const faults = []
let count = 0
const cents = (text) => {
  const [whole, part = ''] = String(text).split('.')
  return Number(whole) * 100 + Number((part + '00').slice(0, 2))
}
for (const group of interchange.functionalGroups) {
  for (const set of group.transactions) {
    const segments = [set.header, ...set.segments, set.trailer]
    const value = (segment, n) => (segment.elements[n - 1] ? segment.elements[n - 1].value : '')
    const levels = new Map()
    let claim = null
    let inLine = false
    const close = () => {
      if (claim && claim.total !== claim.lines) faults.push(`CLM ${claim.id}: CLM02 is not the sum of its lines`)
      claim = null
    }
    for (const segment of segments) {
      count++
      const tag = segment.tag
      if (tag === 'HL') {
        close()
        inLine = false
        const level = value(segment, 3)
        levels.set(value(segment, 1), level)
        const parent = levels.get(value(segment, 2))
        if ((level === '22' && parent !== '20') || (level === '23' && parent !== '22')) faults.push(`HL ${value(segment, 1)}: no parent above it`)
      } else if (tag === 'CLM') {
        close()
        inLine = false
        claim = { id: value(segment, 1), total: cents(value(segment, 2)), lines: 0 }
      } else if (tag === 'LX') {
        inLine = true
      } else if (tag === 'SV1' || tag === 'SV3') {
        if (claim) claim.lines += cents(value(segment, 2))
      } else if (tag === 'REF' && value(segment, 1) === '6R') {
        if (!claim || !inLine) faults.push(`REF*6R ${value(segment, 2)}: not under a line of a claim`)
      } else if (tag === 'SE') {
        close()
        if (Number(value(segment, 1)) !== segments.length) faults.push(`SE01 ${value(segment, 1)} counts ${segments.length}`)
      }
    }
  }
}
if (faults.length) {
  console.log(faults.join('\n'))
  process.exit(1)
}
console.log(`ok ${count}`)
