#include "uACOGv5FormC.h"

#include "uACOGv5Data.h"

KV_DEFINE_CLASS(TfrmACOGv5FormC, TfrmPregnancyRecordPage)

TfrmACOGv5FormC::TfrmACOGv5FormC(TComponent *AOwner, TdatACOGv5 *AData)
    : TfrmPregnancyRecordPage(AOwner, AData, QStringLiteral("ACOGv5FormC")) {
    SetCaption(QStringLiteral("frmACOGv5FormC"));
    boxProblems = Label(QStringLiteral("PREGPROBLEMS"));
    boxComments = Label(QStringLiteral("PREGCOMMENTS"));
}

TfrmACOGv5FormC::~TfrmACOGv5FormC() = default;
