/*
 * Defines three thin select frames that differ from one another in the data ID they answer;
 * construction goes straight to the base class.
 */
#include "uCommonSelectDataFrames.h"

KV_DEFINE_CLASS(TStateSelectDataFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TGroupSelectDataFrame, TZOLTSelectDataFrame)
KV_DEFINE_CLASS(TPayorIDGroupSelectDataFrame, TZOLTSelectDataFrame)

TStateSelectDataFrame::TStateSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TStateSelectDataFrame::~TStateSelectDataFrame() = default;
// A virtual call made inside the base constructor does not reach this override, so the ID can be
// asked for only once the base part is built.
QString TStateSelectDataFrame::DataID() const {
    return QStringLiteral("STATES");
}

TGroupSelectDataFrame::TGroupSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TGroupSelectDataFrame::~TGroupSelectDataFrame() = default;
QString TGroupSelectDataFrame::DataID() const {
    return QStringLiteral("GROUPS");
}

TPayorIDGroupSelectDataFrame::TPayorIDGroupSelectDataFrame(TComponent *AOwner)
    : TZOLTSelectDataFrame(AOwner) {}
TPayorIDGroupSelectDataFrame::~TPayorIDGroupSelectDataFrame() = default;
QString TPayorIDGroupSelectDataFrame::DataID() const {
    return QStringLiteral("PAYORIDGROUP");
}
