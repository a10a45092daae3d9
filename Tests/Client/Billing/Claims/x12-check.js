// Reads an 837 with node-x12 (strict) and checks what a payer adds up: SE01 against the set,
// CLM02 against the sum of its lines' SV102/SV302, the HL parent chain, each REF*6R under a
// line of its own claim, and per earlier payer (2320 with AMT*D, its 2330B NM109 matching the
// SVD01 of its 2430s) the guide's three balances: SV102 = SVD02 + its CAS, AMT*D = the sum of
// its SVD02, CLM02 = AMT*D + its 2320 CAS + its 2430 CAS. Prints "ok <segments>" or the faults,
// one a line (exit status 1).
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
    const casSum = (segment) => {
      let sum = 0
      for (let n = 3; n <= 18; n += 3) if (value(segment, n)) sum += cents(value(segment, n))
      return sum
    }
    // The 2430 being read: its line's charge, payer, paid amount and CAS.
    let adjudication = null
    const closeAdjudication = () => {
      if (adjudication && adjudication.charge !== adjudication.paid + adjudication.cas) faults.push(`CLM ${claim.id}: a line of payer ${adjudication.payer} is off by ${adjudication.charge - adjudication.paid - adjudication.cas} cents`)
      adjudication = null
    }
    const close = () => {
      closeAdjudication()
      if (claim && claim.total !== claim.lines) faults.push(`CLM ${claim.id}: CLM02 is not the sum of its lines`)
      if (claim) {
        for (const payer of claim.payers) {
          if (payer.paid === null) continue
          const lines = claim.adjudicated.get(payer.id) || { paid: 0, cas: 0 }
          if (payer.paid !== lines.paid) faults.push(`CLM ${claim.id}: AMT*D of payer ${payer.id} is not the sum of its SVD02`)
          if (claim.total !== payer.paid + payer.cas + lines.cas) faults.push(`CLM ${claim.id}: CLM02 is not what payer ${payer.id} paid and adjusted`)
        }
      }
      claim = null
    }
    let payer = null
    let lineCharge = 0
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
        claim = { id: value(segment, 1), total: cents(value(segment, 2)), lines: 0, payers: [], adjudicated: new Map() }
        payer = null
      } else if (tag === 'SBR' && claim) {
        payer = { id: '', paid: null, cas: 0 }
        claim.payers.push(payer)
      } else if (tag === 'AMT' && value(segment, 1) === 'D' && payer) {
        payer.paid = cents(value(segment, 2))
      } else if (tag === 'CAS' && !inLine && payer) {
        payer.cas += casSum(segment)
      } else if (tag === 'NM1' && value(segment, 1) === 'PR' && payer) {
        payer.id = value(segment, 9)
      } else if (tag === 'LX') {
        closeAdjudication()
        inLine = true
      } else if (tag === 'SV1' || tag === 'SV3') {
        if (claim) claim.lines += cents(value(segment, 2))
        lineCharge = cents(value(segment, 2))
      } else if (tag === 'SVD' && claim) {
        closeAdjudication()
        adjudication = { payer: value(segment, 1), charge: lineCharge, paid: cents(value(segment, 2)), cas: 0 }
        const sums = claim.adjudicated.get(adjudication.payer) || { paid: 0, cas: 0 }
        sums.paid += adjudication.paid
        claim.adjudicated.set(adjudication.payer, sums)
      } else if (tag === 'CAS' && adjudication) {
        const sum = casSum(segment)
        adjudication.cas += sum
        claim.adjudicated.get(adjudication.payer).cas += sum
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
