/*
 * Shows one chosen patient and passes each new choice to an owner. A button click starts
 * SelectPatient with this frame as the receiver, the choice comes back through
 * ZOLTSearchSelectResult, and SetIDandName updates the ID and the text together. AfterConstruction
 * must have run before choices can reach the owner, since it finds the callback.
 */
#include "uPatientSelectFrame.h"

#include "uPatientLib.h"
#include "uPatientManager.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTSelectDataFrameLib.h"

#include "uZOLTLib.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QHBoxLayout>

KV_DEFINE_CLASS(TPatientSelectFrame, TZOLTFrame)

TPatientSelectFrame::TPatientSelectFrame(TComponent *AOwner)
    : TZOLTFrame(AOwner) {
    edtPatientID = new TZOLTButtonEdit(this);
    edtPatientID->SetName(QStringLiteral("edtPatientID"));
    auto *Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(edtPatientID);
    resize(edtPatientID->width(), edtPatientID->height());
    WireParentHandlers(edtPatientID);
    edtPatientID->OnButtonClick = [this] { SelectPatient(GetParentForm(), this); };
}

TPatientSelectFrame::~TPatientSelectFrame() = default;

void TPatientSelectFrame::AfterConstruction() {
    TZOLTFrame::AfterConstruction();
    FPatientID = -1;
    const TInterfacePtr<IPatientSelectCallback> Callback =
        ZOLTSelectDataFrameLib::FindOwnerIntf<IPatientSelectCallback>(Owner());
    if (!Callback)
        throw EAssertionFailed(QStringLiteral("Could not find an IPatientSelectCallback to "
                                              "handle Patient Select Frame"));
    // A plain pointer outlives the local interface pointer here and holds no reference, so the
    // callback's object must live as long as the frame uses it.
    FCallback = Callback.get();
    SetIDandName(FPatientID, QString());
}

// Does not notify the callback, so code can load a patient without it counting as a choice. The ID
// is kept as given: -1 stays -1, though it shows the same text as 0.
void TPatientSelectFrame::SetIDandName(std::int32_t PatientID, const QString &PatientName) {
    FPatientID = PatientID;
    edtPatientID->SetText(
        PatientID <= 0 ? QCoreApplication::translate("uPatientSelectFrame", "< None Selected >")
                       : PatientLib()->IDAndName(PatientID, PatientName));
}

void TPatientSelectFrame::SetIDandName(std::int32_t PatientID, const QString &FirstName,
                                       const QString &MiddleName, const QString &LastName,
                                       const QString &GoByName) {
    SetIDandName(PatientID, ZOLTLib::BuildName(FirstName, MiddleName, LastName, GoByName));
}

// Leaves the ID at 0, not the initial -1, so test for "0 or less" to detect no patient.
void TPatientSelectFrame::Clear() {
    SetIDandName(0, QString(), QString(), QString(), QString());
}

void TPatientSelectFrame::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                 TZOLTSearchCancel &) {
    auto *Manager = dynamic_cast<TfrmPatientManager *>(SearchForm);
    // A null or empty ID becomes 0, which shows as none selected and is still reported to the
    // callback.
    const std::int32_t Chosen = ID.IsNull() || ID.IsEmpty() ? 0 : ID.AsInteger();
    if (Manager)
        SetIDandName(Chosen, Manager->FirstName(), Manager->MiddleName(), Manager->LastName(),
                     Manager->GoByName());
    else
        SetIDandName(Chosen, QString());
    // Comes last so that a callback reading PatientID() already gets the new value.
    if (FCallback)
        FCallback->PatientSelectionChanged(Chosen);
}
