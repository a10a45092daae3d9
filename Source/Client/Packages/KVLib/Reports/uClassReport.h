#pragma once

#include "KVLibGlobal.h"

#include "UI/Forms.h"

// The empty form the main program's patient mailing-label report derives from.
class KVLIB_EXPORT TfrmClassReport : public TForm {
    Q_OBJECT
    KV_CLASS(TfrmClassReport, TForm)

public:
    explicit TfrmClassReport(TComponent *AOwner);
    ~TfrmClassReport() override;
};
