#include "uACOGv5FormE.h"

KV_DEFINE_CLASS(TfrmACOGv5FormE, TfrmACOGv5Page)

TfrmACOGv5FormE::TfrmACOGv5FormE(TComponent *AOwner, TdatACOGv5 *AData)
    : TfrmACOGv5Page(AOwner, AData, QStringLiteral("ACOGv5FormE")) {
    SetCaption(QStringLiteral("frmACOGv5FormE"));
    boxRequests = Label(QStringLiteral("PREGREQUESTS"));
}

TfrmACOGv5FormE::~TfrmACOGv5FormE() = default;
