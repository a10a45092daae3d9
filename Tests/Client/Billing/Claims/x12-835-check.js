// Reads an 835 with node-x12 in strict mode and prints what x12-835-check.pl prints, one per
// line: "CLAIM <CLP01> <CLP04 in cents>" for each claim and each balance that does not hold
// ("LINE <CLP01> <n>", "CHARGE <CLP01>", "PR <CLP01>", "PAYMENT <TRN02>").
//   NODE_PATH=<node-x12 install>/node_modules node x12-835-check.js <file>
'use strict'
const fs = require('fs')
const { X12Parser } = require('node-x12')

const read = new X12Parser(true).parse(fs.readFileSync(process.argv[2], 'latin1'))
const cents = (text) => {
  if (text === undefined || text === '') return 0
  const negative = text.startsWith('-')
  const [whole, part = ''] = (negative ? text.slice(1) : text).split('.')
  const value = Number(whole || '0') * 100 + Number((part + '00').slice(0, 2))
  return negative ? -value : value
}
const out = []
for (const interchange of Array.isArray(read) ? read : [read]) {
  for (const group of interchange.functionalGroups) {
    for (const set of group.transactions) {
      let bpr = 0
      let trn = ''
      let paid = 0
      let plb = 0
      let claim = null
      let line = null
      const closeLine = () => {
        if (line && line.charge - line.cas !== line.paid) out.push(`LINE ${claim.id} ${line.n}`)
        line = null
      }
      const closeClaim = () => {
        closeLine()
        if (!claim) return
        if (claim.charge - claim.paid !== claim.cas) out.push(`CHARGE ${claim.id}`)
        if (claim.pr !== claim.prcas) out.push(`PR ${claim.id}`)
        claim = null
      }
      for (const segment of [set.header, ...set.segments, set.trailer]) {
        const e = (n) => (segment.elements[n - 1] ? segment.elements[n - 1].value : '')
        switch (segment.tag) {
          case 'BPR': bpr = cents(e(2)); break
          case 'TRN': trn = e(2); break
          case 'LX': closeClaim(); break
          case 'CLP':
            closeClaim()
            claim = { id: e(1), charge: cents(e(3)), paid: cents(e(4)), pr: cents(e(5)), cas: 0, prcas: 0, lines: 0 }
            paid += claim.paid
            out.push(`CLAIM ${claim.id} ${claim.paid}`)
            break
          case 'SVC':
            closeLine()
            line = { n: ++claim.lines, charge: cents(e(2)), paid: cents(e(3)), cas: 0 }
            break
          case 'CAS':
            for (let k = 3; k <= segment.elements.length; k += 3) {
              const amount = cents(e(k))
              claim.cas += amount
              if (e(1) === 'PR') claim.prcas += amount
              if (line) line.cas += amount
            }
            break
          case 'PLB':
            closeClaim()
            for (let k = 4; k <= segment.elements.length; k += 2) plb += cents(e(k))
            break
          case 'SE':
            closeClaim()
            if (bpr !== paid - plb) out.push(`PAYMENT ${trn}`)
            break
        }
      }
    }
  }
}
for (const text of out) console.log(text)
