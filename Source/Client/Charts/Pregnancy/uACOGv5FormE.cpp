#include "uACOGv5FormE.h"

#include "uACOGv5Data.h"

KV_DEFINE_CLASS(TfrmACOGv5FormE, TfrmPregnancyRecordPage)

TfrmACOGv5FormE::TfrmACOGv5FormE(TComponent *AOwner, TdatACOGv5 *AData)
    : TfrmPregnancyRecordPage(AOwner, AData, QStringLiteral("ACOGv5FormE")) {
    SetCaption(QStringLiteral("frmACOGv5FormE"));
    boxRequests = Label(QStringLiteral("PREGREQUESTS"));
}

TfrmACOGv5FormE::~TfrmACOGv5FormE() = default;
