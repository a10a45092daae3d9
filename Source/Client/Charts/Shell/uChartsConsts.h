#pragma once

#include "ZOLT.ConstHelper.h"

#include <QString>

// What the module's constants objects share: each notes in the log when it is built and when
// it is freed ("Charts constants built" / "Charts constants freed" with its class name), so a
// trace shows that every one lives once per load of the module.
void ChartsConstsNoteLife(const char *ClassName, bool Built);

// Notes its owner's life; a member of each constants class, first, so it is built before the
// lists and freed after them.
class TChartsConstsLife {
public:
    explicit TChartsConstsLife(const char *AClassName)
        : FClassName(AClassName) {
        ChartsConstsNoteLife(FClassName, true);
    }
    ~TChartsConstsLife() { ChartsConstsNoteLife(FClassName, false); }
    TChartsConstsLife(const TChartsConstsLife &) = delete;
    TChartsConstsLife &operator=(const TChartsConstsLife &) = delete;

private:
    const char *FClassName;
};
