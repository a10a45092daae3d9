#include "uACOGv5FormD.h"

#include "uACOGv5Data.h"

KV_DEFINE_CLASS(TfrmACOGv5FormD, TfrmPregnancyRecordPage)

TfrmACOGv5FormD::TfrmACOGv5FormD(TComponent *AOwner, TdatACOGv5 *AData)
    : TfrmPregnancyRecordPage(AOwner, AData, QStringLiteral("ACOGv5FormD")) {
    SetCaption(QStringLiteral("frmACOGv5FormD"));
    boxLabComments = Label(QStringLiteral("LABCOMMENTS"));
}

TfrmACOGv5FormD::~TfrmACOGv5FormD() = default;
