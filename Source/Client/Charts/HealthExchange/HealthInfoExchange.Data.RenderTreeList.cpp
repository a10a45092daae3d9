/*
 * Draws a health information exchange document as a tree with a single read-only column. Render
 * empties the tree, rebuilds the column, then adds the information source, the patient's details
 * and a section for each kind of clinical list that has entries. Lines are added through Node, and
 * AddCodes hangs an item's codes beneath it. No state is kept between calls, so the same object
 * can redraw a tree as often as needed, and a null document gives an empty tree.
 */
#include "HealthInfoExchange.Data.RenderTreeList.h"
#include "uHealthInfoExchangePersistentObjects.h"

#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"

#include "UI/TreeList.h"

#include <QCoreApplication>
#include <QDate>

namespace {

QString RtText(const char *Source) {
    return QCoreApplication::translate("HealthInfoExchange.Data.RenderTreeList", Source);
}

// A null Parent makes a top-level line; otherwise the line becomes the last step of a chain such
// as section, item, codes.
TTreeListNode *Node(TCustomdxTreeList *Tree, TTreeListNode *Parent, const QString &Text) {
    TTreeListNode *Item = Parent ? Parent->AddChild() : Tree->Add();
    Item->SetStrings(0, Text);
    return Item;
}

QString SexCaption(TSex Sex) {
    switch (Sex) {
    case TSex::sexMale:
        return RtText("Male");
    case TSex::sexFemale:
        return RtText("Female");
    default:
        return RtText("Unknown");
    }
}

// An undefined or null date gives an empty text, so the "Birth Date: " line still appears, with
// nothing after it. The format is the user's setting when the globals and their format settings
// exist; otherwise 4 July 1980 reads "07/04/1980".
QString BirthDateText(const uPatientPersistentObjects::TPatient &Patient) {
    const TZOLTPersistentDateTimeField &Birth = *Patient.BirthDate();
    if (!Birth.IsDefined() || Birth.IsNull())
        return QString();
    TZOLTGlobals *Globals = ZOLTGlobals();
    const QString Format = Globals && Globals->FormatSettings ? Globals->FormatSettings->DateFormat
                                                              : QStringLiteral("MM/dd/yyyy");
    return Birth.AsString(Format);
}

// Label is translated here, so callers pass the bare literal with its trailing blank. An empty
// code list adds no line at all.
void AddCodes(TCustomdxTreeList *Tree, TTreeListNode *Parent, const char *Label,
              const uCommonPersistentObjects::THIECodes &Codes) {
    if (Codes.Count() > 0)
        Node(Tree, Parent, RtText(Label) + Codes.AsSingleLine());
}

} // namespace

// Document may be null, but the patient, main address and main phone of a given document are
// dereferenced untested and must exist.
void THealthInfoExchangeDataRenderTreeList::Render(
    TCustomdxTreeList *Tree,
    const uHealthInfoExchangePersistentObjects::THealthInfoExchange *Document) {
    // Paired with EndUpdate at the end. A return added in between would leave the tree in its
    // update state.
    Tree->BeginUpdate();
    Tree->ClearNodes();
    // The first column is removed until none is left, because the rest move down after each
    // removal. Without this, a second Render on the same tree would add another "Description"
    // column beside the old one.
    while (Tree->ColumnCount() > 0)
        Tree->DeleteColumn(Tree->Columns(0));
    TTreeListColumn *Column = Tree->CreateColumn();
    Column->SetCaption(RtText("Description"));
    Column->SetReadOnly(true);
    if (Document) {
        Node(Tree, nullptr, RtText("Information Source: ") + Document->InformationSource());
        const uPatientPersistentObjects::TPatient &Patient = *Document->Patient();
        TTreeListNode *Info = Node(Tree, nullptr, RtText("Patient Information"));
        // A positive patient ID wins, then a chart number that is neither empty nor "0". ID 42
        // shows "42"; ID 0 with chart number "A17" shows "A17"; ID 0 with chart number "0" shows
        // "< None >".
        QString ID = RtText("< None >");
        if (Patient.PatientID() > 0)
            ID = QString::number(Patient.PatientID());
        else if (!Patient.ChartNumber().isEmpty() && Patient.ChartNumber() != QLatin1String("0"))
            ID = Patient.ChartNumber();
        Node(Tree, Info, RtText("ID: ") + ID);
        Node(Tree, Info, RtText("Full Name: ") + Patient.FullName());
        Node(Tree, Info, RtText("Address: ") + Patient.MainAddress()->SingleLine());
        Node(Tree, Info, RtText("Phone Number: ") + Patient.MainPhone()->PhoneNumber());
        Node(Tree, Info, RtText("Birth Date: ") + BirthDateText(Patient));
        Node(Tree, Info, RtText("Sex: ") + SexCaption(Patient.Sex()));

        // The heading is made inside the count test, so a list without entries leaves no bare
        // heading. The sections below follow the same pattern.
        const auto &Medications = *Document->MedicationList();
        if (Medications.Count() > 0) {
            TTreeListNode *Section = Node(Tree, nullptr, RtText("Medications"));
            for (int i = 0; i < Medications.Count(); ++i) {
                const auto &Medication = *Medications.Items(i);
                TTreeListNode *Item = Node(Tree, Section, Medication.AsSingleLine());
                // The codes belong to the drug, not to the medication entry that names it.
                AddCodes(Tree, Item, "(Codes) ", *Medication.Drug()->Codes());
            }
        }
        const auto &Allergies = *Document->AllergyList();
        if (Allergies.Count() > 0) {
            TTreeListNode *Section = Node(Tree, nullptr, RtText("Allergies"));
            for (int i = 0; i < Allergies.Count(); ++i) {
                const auto &Allergy = *Allergies.Items(i);
                TTreeListNode *Item = Node(Tree, Section, Allergy.AsSingleLine());
                // An allergy has two code lists, one for its type and one for itself, told apart
                // by their labels.
                AddCodes(Tree, Item, "(Type Codes) ", *Allergy.TypeCodes());
                AddCodes(Tree, Item, "(Codes) ", *Allergy.Codes());
            }
        }
        const auto &Results = *Document->DiagnosticTestResultList();
        if (Results.Count() > 0) {
            TTreeListNode *Section = Node(Tree, nullptr, RtText("Test Results"));
            for (int i = 0; i < Results.Count(); ++i) {
                const auto &Result = *Results.Items(i);
                TTreeListNode *Item =
                    Node(Tree, Section,
                         QStringLiteral("[ ") + Result.CollectionDate()->AsString() +
                             RtText(" coll. date ] ") + Result.Description());
                // Tests form a third level under their result, with their codes on a fourth.
                // Glucose with result 95 and flag H reads "Test : Glucose; Result: 95 (H)"; an
                // empty flag leaves the brackets empty.
                for (int t = 0; t < Result.Tests()->Count(); ++t) {
                    const auto &Test = *Result.Tests()->Items(t);
                    TTreeListNode *TestNode =
                        Node(Tree, Item,
                             RtText("Test : ") + Test.Description() + RtText("; Result: ") +
                                 Test.Result() + QStringLiteral(" (") + Test.Flag() +
                                 QStringLiteral(")"));
                    AddCodes(Tree, TestNode, "(Codes) ", *Test.Codes());
                }
            }
        }
        const auto &Problems = *Document->ProblemList();
        if (Problems.Count() > 0) {
            TTreeListNode *Section = Node(Tree, nullptr, RtText("Problems"));
            for (int i = 0; i < Problems.Count(); ++i) {
                const auto &Problem = *Problems.Items(i);
                TTreeListNode *Item = Node(
                    Tree, Section,
                    QStringLiteral("[ ") + Problem.DateUpdated()->AsString() + RtText(" ] Type: ") +
                        Problem.TypeAsString() + RtText("; Status: ") + Problem.StatusAsString() +
                        RtText("; Description: ") + Problem.Description());
                AddCodes(Tree, Item, "(Codes) ", *Problem.Codes());
            }
        }
    }
    Tree->EndUpdate();
}
