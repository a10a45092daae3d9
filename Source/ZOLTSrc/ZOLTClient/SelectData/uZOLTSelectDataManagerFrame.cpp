/*
 * Shows the name of one chosen record in a button edit and lets the user pick another in the data
 * type's manager. The button opens the manager with this frame as receiver, the pick comes back
 * through ZOLTSearchSelectResult, and ValueChanged refreshes the text and tells the callback. The
 * key is held as text in the frame itself, not in a dataset field.
 */
#include "uZOLTSelectDataManagerFrame.h"
#include "uZOLTSelectDataFrameLib.h"

#include "uZOLTButtonEdit.h"
#include "uZOLTSearchExBase.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QHBoxLayout>

namespace {
QString rs_NoneSelected() {
    return QCoreApplication::translate("uZOLTSelectDataManagerFrame", "< None Selected >");
}
} // namespace

KV_DEFINE_CLASS(TZOLTSelectDataManagerFrame, TZOLTFrame)

TZOLTSelectDataManagerFrame::TZOLTSelectDataManagerFrame(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    edtData = new TZOLTButtonEdit(this);
    edtData->SetName(QStringLiteral("edtData"));
    auto *Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(edtData);
    resize(edtData->width(), edtData->height());
    WireParentHandlers(edtData);
    edtData->OnButtonClick = [this] { OpenManager(); };
}

TZOLTSelectDataManagerFrame::~TZOLTSelectDataManagerFrame() = default;

void TZOLTSelectDataManagerFrame::AfterConstruction() {
    FIsInteger = IsInteger();
    TZOLTFrame::AfterConstruction();
    const TInterfacePtr<IZOLTSelectDataManagerFrameCallback> Callback =
        ZOLTSelectDataFrameLib::FindOwnerIntf<IZOLTSelectDataManagerFrameCallback>(Owner());
    if (!Callback)
        throw Exception(QStringLiteral("Could not find an IZOLTSelectDataManagerFrameCallback "
                                       "to handle select data"));
    // Kept as a plain pointer, so the callback has to outlive its use here. This also replaces a
    // callback given to SetCallback earlier.
    FCallback = Callback.get();
    // Shows the starting text and calls the callback once before the user has picked anything.
    ValueChanged();
}

int TZOLTSelectDataManagerFrame::DataIDInteger() const {
    if (!FIsInteger)
        throw Exception(QStringLiteral("Trying to read integer but IsInteger is false"));
    // An empty key gives 0, as does text that is not a number.
    return FDataID.toInt();
}

void TZOLTSelectDataManagerFrame::SetCallback(IZOLTSelectDataManagerFrameCallback *Callback) {
    if (!Callback)
        throw EAssertionFailed(QStringLiteral("SetCallback: the callback must not be nil"));
    FCallback = Callback;
}

void TZOLTSelectDataManagerFrame::OpenManager() {
    ZOLTManagers()->Select(DataID(), nullptr, false, false, nullptr, this, nullptr);
}

void TZOLTSelectDataManagerFrame::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                         TZOLTSearchCancel &) {
    const QString Key = ID.IsNull() || ID.IsEmpty() ? QString() : ID.AsString();
    // Picking the record already held is no change: the name is not read again and the callback is
    // not called.
    if (Key == FDataID)
        return;
    FDataID = Key;
    FDataName = GetDataName(SearchForm);
    ValueChanged();
}

void TZOLTSelectDataManagerFrame::ValueChanged() {
    edtData->SetText(FDataID.isEmpty() ? rs_NoneSelected() : FDataName);
    if (FCallback)
        FCallback->SelectDataManagerFrameValueChanged(this);
}
