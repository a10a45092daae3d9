#pragma once

#include "RTL/Components.h"

#include <QImage>
#include <QString>

class TqnResImageMaster;

// The program's image store: its own resources ("MainLogo", the large navigator and small
// toolbar images), falling through to the framework's store for other names. One per process,
// made on first use, for the whole run.
class TMainGlobals : public TComponent {
    KV_CLASS(TMainGlobals, TComponent)

public:
    TMainGlobals();
    ~TMainGlobals() override;

    // A null image when neither store has the name.
    QImage Image(const QString &Name) const;

    TqnResImageMaster *ResImageMasterMain = nullptr;
};

TMainGlobals *MainGlobals();
