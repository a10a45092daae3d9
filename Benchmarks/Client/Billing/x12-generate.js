// Generates with node-x12 the professional 837 the claim writer writes for the benchmark's
// claims, from the JSON dump of the same rows: one billing provider, each claim its own
// subscriber, five lines each. Prints "ok <seconds>" (from reading the dump to the written
// file) or the error.
//   NODE_PATH=<node-x12 install>/node_modules node x12-generate.js <dump.json> <out.837>
'use strict'
const fs = require('fs')
const { JSEDINotation, X12Generator } = require('node-x12')

const started = process.hrtime.bigint()
const run = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'))
const up = (text) => String(text).toUpperCase()
const digits = (text) => String(text).replace(/[^0-9]/g, '')
// Whole cents as the guide's R type: no trailing zeros, at most two decimals.
const money = (cents) => {
  const whole = Math.trunc(cents / 100)
  const part = Math.abs(cents % 100)
  if (part === 0) return String(whole)
  return `${whole}.${String(part).padStart(2, '0').replace(/0$/, '')}`
}
const now = new Date()
const pad = (n, w = 2) => String(n).padStart(w, '0')
const yyyymmdd = `${now.getFullYear()}${pad(now.getMonth() + 1)}${pad(now.getDate())}`
const hhmm = `${pad(now.getHours())}${pad(now.getMinutes())}`
const control = String(run.subnum)

const edi = new JSEDINotation([
  '00', ' '.repeat(10), '00', ' '.repeat(10), 'ZZ', run.sender.padEnd(15), 'ZZ',
  run.receiver.padEnd(15), yyyymmdd.slice(2), hhmm, '^', '00501', control.padStart(9, '0'), '1',
  'P', ':'
])
const group = edi.addFunctionalGroup([
  'HC', run.sender, run.receiver, yyyymmdd, hhmm, control, 'X', '005010X222A1'
])
const set = group.addTransaction(['837', control.padStart(4, '0'), '005010X222A1'])
const add = (tag, ...elements) => set.addSegment(tag, elements)

add('BHT', '0019', '00', control, yyyymmdd, hhmm, 'CH')
add('NM1', '41', '2', up(run.submitter), '', '', '', '', '46', run.submitterId)
add('PER', 'IC', up(run.contact), 'TE', run.phone)
add('NM1', '40', '2', up(run.receiverName), '', '', '', '', '46', run.receiverId)
const doctor = run.provider
add('HL', '1', '', '20', '1')
add('NM1', '85', '1', up(doctor.last), up(doctor.first), up(doctor.middle), '', up(doctor.suffix),
  'XX', doctor.npi)
add('N3', up(doctor.street))
add('N4', up(doctor.city), up(doctor.state), digits(doctor.zip))
add('REF', 'EI', doctor.tax)
const payer = run.payer
let hl = 1
for (const claim of run.claims) {
  add('HL', String(++hl), '1', '22', '0')
  add('SBR', 'P', '18', '', up(payer.name), '', '', '', '', 'CI')
  add('NM1', 'IL', '1', up(claim.last), up(claim.first), '', '', '', 'MI', claim.member)
  add('N3', up(claim.street))
  add('N4', up(claim.city), up(claim.state), digits(claim.zip))
  add('DMG', 'D8', claim.birth, claim.sex)
  add('NM1', 'PR', '2', up(payer.name), '', '', '', '', 'PI', payer.id)
  add('N3', up(payer.street))
  add('N4', up(payer.city), up(payer.state), digits(payer.zip))
  const total = claim.lines.reduce((sum, line) => sum + line.cents, 0)
  add('CLM', String(claim.id), money(total), '', '', '11:B:1', 'Y', 'A', 'Y', 'Y')
  add('HI', `ABK:${run.diagnosis}`)
  claim.lines.forEach((line, n) => {
    add('LX', String(n + 1))
    add('SV1', `HC:${line.procedure}`, money(line.cents), 'UN', '1', '', '', '1')
    add('DTP', '472', 'D8', line.date)
    add('REF', '6R', String(line.control))
  })
}
const text = new X12Generator(edi, { subElementDelimiter: ':', repetitionDelimiter: '^' })
  .toString()
fs.writeFileSync(process.argv[3], text, 'latin1')
console.log(`ok ${Number(process.hrtime.bigint() - started) / 1e9}`)
