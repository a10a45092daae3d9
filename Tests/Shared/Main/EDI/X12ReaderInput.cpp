/*
 * Feeds the same bytes to the segment reader and then to the 271 class, even after the reader
 * refuses them; exceptions other than the two caught reach the caller.
 */
#include "X12ReaderInput.h"

#include "X12TestSupport.h"

#include "EDI/uANSIX12v5010_271.h"

void ReadX12Input(const QByteArray &Input) {
    try {
        ReadX12Segments(Input);
    } catch (const EANSIX12v5010ReaderError &) {
    }
    TANSIX12v5010_271 File;
    try {
        File.ReadFromString(Windows1252ToString(Input));
    } catch (const EZOLTFlatFileFormatError &) {
    }
}

QList<QByteArray> X12ReaderSeeds() {
    return {X12Fixture(QStringLiteral("271.x12")), X12Fixture(QStringLiteral("999.x12"))};
}
