// Prints the action code (STC03) of every STC segment of an X12 file, one a line, as node-x12
// reads it in strict mode (a file of several interchanges reads as a list of them).
//   node x12-statuses.js <file>
const fs = require('fs');
const { X12Parser } = require('node-x12');
const read = new X12Parser(true).parse(fs.readFileSync(process.argv[2], 'latin1'));
for (const interchange of Array.isArray(read) ? read : [read])
  for (const group of interchange.functionalGroups)
    for (const set of group.transactions)
      for (const segment of set.segments)
        if (segment.tag === 'STC') console.log(segment.valueOf(3));
