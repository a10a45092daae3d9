#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Currency.h"
#include "RTL/Objects.h"

#include <QString>

// An amount in English words, as printed on checks:
//     NumberToWords(1234.56, true) == "one thousand, two hundred and thirty four dollars and
//     fifty six cents"
// The words do not depend on the user's locale.
class KVCORE_EXPORT TZOLTNumberToWords : public TObject {
public:
    TZOLTNumberToWords();
    ~TZOLTNumberToWords() override;

    // Up to nine decimals are spoken (currency takes two, cut rather than rounded). A whole part
    // of 10^18 or more, or a value that is not a number, raises EOverflow.
    QString NumberToWords(double Number, bool UseCurrency) const;
    // Money, exactly.
    QString NumberToWords(Currency Number, bool UseCurrency) const;
};
