/*
 * Carries out the section operations of the note windows on a client dataset that the caller owns.
 * Moving and deleting change that dataset locally and then apply it to the server within a
 * transaction; an exception cancels the local changes, so the view falls back to what the server
 * holds. The template pop-up is filled from the ChTmpBrk table on each call, and its entries refer
 * to brokers by index into a vector the caller keeps beside the menu. Apart from the shared note
 * style, built once, the functions keep no state between calls.
 */
#include "uChartSectionActions.h"
#include "uTemplateInclude.h"
#include "uTemplateItemTextEditor.h"
#include "uTemplateBrokerManager.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTMessageBox.h"

#include "DB/DBClient.h"
#include "RichText/RVStyle.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace {

class TQtSectionNoteTimer final : public TEncounterNoteTimer {
public:
    explicit TQtSectionNoteTimer(int IntervalMs) {
        FTimer.setSingleShot(true);
        FTimer.setInterval(IntervalMs);
        // No receiver object is needed: the connection ends with FTimer, which is a member, so the
        // lambda cannot run after this object is gone.
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            Guarded([this] {
                // Read when the timer fires, so OnTimer may be assigned or replaced after
                // construction.
                if (OnTimer)
                    OnTimer();
            });
        });
    }
    // Starting a running QTimer begins its interval anew, so repeated calls put the timeout off.
    void Start() override { FTimer.start(); }
    void Stop() override { FTimer.stop(); }
    bool Active() const override { return FTimer.isActive(); }

private:
    QTimer FTimer;
};

QString SectionField(TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

int SectionOrder(TDataSet &Data) {
    return Data.FieldByName(QStringLiteral("ORDERID"))->AsInteger();
}

// Writes to the current row of the dataset only; the callers locate the row first and apply the
// change to the server afterwards.
void SetSectionOrder(TDataSet &Data, int Order) {
    Data.Edit();
    Data.FieldByName(QStringLiteral("ORDERID"))->SetAsInteger(Order);
    Data.Post();
}

TRVStyle NoteViewStyleSheet() {
    TRVStyle S;
    S.TextStyles[0].StyleName = QStringLiteral("Normal text");
    S.TextStyles[0].Size = 8;
    TFontInfo Bold = S.TextStyles[0];
    Bold.StyleName = QStringLiteral("Bolded");
    Bold.Bold = true;
    S.TextStyles.push_back(Bold);
    // These styles copy style 0 after its size was set, so they differ from it only in name and
    // jump flag. The order of the push_back calls fixes each style's index; a new style in the
    // middle would shift those after it.
    for (const char *Name : {"Heading", "Subheading", "Keywords", "Jump 1", "Jump 2"}) {
        TFontInfo F = S.TextStyles[0];
        F.StyleName = QLatin1String(Name);
        F.Jump = QLatin1String(Name).startsWith(QLatin1String("Jump"));
        S.TextStyles.push_back(F);
    }
    S.ParaStyles[0].StyleName = QStringLiteral("Paragraph Style");
    TParaInfo Centered;
    Centered.StyleName = QStringLiteral("Centered");
    Centered.Alignment = TRVAlignment::rvaCenter;
    S.ParaStyles.push_back(Centered);
    return S;
}

} // namespace

const TRVStyle &NoteViewStyle() {
    static const TRVStyle Style = NoteViewStyleSheet();
    return Style;
}

std::unique_ptr<TEncounterNoteTimer> NewEncounterNoteTimer(int IntervalMs) {
    return std::make_unique<TQtSectionNoteTimer>(IntervalMs);
}

bool SearchAllElementsBrokerUsable(const QString &TemplateBrokerID) {
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(
        QStringLiteral("SELECT TEMPLATEBROKERTYPE FROM ChTmpBrk WHERE TEMPLATEBROKERID = :ID"));
    Query.ParamByName(QStringLiteral("ID"))->SetAsString(TemplateBrokerID);
    Query.Open();
    return !Query.Eof() && !IsDropInBrokerType(SectionField(Query, "TEMPLATEBROKERTYPE"));
}

void FillSectionTemplatePopup(QMenu &Menu, QWidget *Parent, const QString &Class,
                              std::vector<TTemplateBroker> &Brokers,
                              const TSectionTemplatePopup &Actions) {
    // Menu entries hold indexes into Brokers, so both are emptied and refilled together.
    Brokers.clear();
    Menu.clear();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral(
        "SELECT TEMPLATEBROKERID, TEMPLATEBROKERNAME, TEMPLATEBROKERTYPE, TEMPLATEBROKERLABEL "
        "FROM ChTmpBrk WHERE TEMPLATEBROKERCLASS = :Class AND TemplateBrokerInactive = 'F' ORDER "
        "BY TemplateBrokerName"));
    Query.ParamByName(QStringLiteral("Class"))->SetAsString(Class);
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        Brokers.push_back({SectionField(Query, "TEMPLATEBROKERID"),
                           SectionField(Query, "TEMPLATEBROKERTYPE"),
                           SectionField(Query, "TEMPLATEBROKERLABEL")});
        // The lambda copies the index and the callback, because Actions may be a local of the
        // caller that is gone when the entry is clicked.
        const int Index = int(Brokers.size()) - 1;
        QObject::connect(Menu.addAction(SectionField(Query, "TEMPLATEBROKERNAME")),
                         &QAction::triggered, &Menu, [OnBroker = Actions.OnBroker, Index] {
                             Guarded([&] {
                                 if (OnBroker)
                                     OnBroker(Index);
                             });
                         });
    }
    if (!Brokers.empty())
        Menu.addSeparator();
    // The receiver is captured as a plain pointer and must live as long as this menu entry can be
    // clicked.
    QObject::connect(Menu.addAction(QStringLiteral("Search All Elements")), &QAction::triggered,
                     &Menu, [Parent, Receiver = Actions.SearchReceiver] {
                         Guarded([&] {
                             TfrmZOLTForm::CreateSimModal<TfrmTemplateBrokerManager>(&Application(),
                                                                                     nullptr)
                                 ->Select(Parent, Receiver, false, false, nullptr);
                         });
                     });
    Menu.addSeparator();
    QObject::connect(Menu.addAction(QStringLiteral("Add Free Text")), &QAction::triggered, &Menu,
                     [OnFreeText = Actions.OnFreeText] {
                         Guarded([&] {
                             if (OnFreeText)
                                 OnFreeText();
                         });
                     });
}

bool SwapSectionOrder(TClientDataSet &Sections, const QString &Class, const QString &BridgeID,
                      bool Up) {
    // The class becomes a quoted literal in the filter, so single quotes in it are doubled.
    Sections.SetFilter(
        QStringLiteral("TEMPLATEBROKERCLASS = '%1'").arg(QString(Class).replace('\'', "''")));
    Sections.SetFiltered(true);
    bool Swapped = false;
    try {
        if (Sections.Locate(QStringLiteral("BRIDGEID"), Variant(BridgeID))) {
            const int Own = SectionOrder(Sections);
            // The nearest position, not Own +/- 1: an entry added after the last leaves a gap.
            QString Neighbour;
            int Target = 0;
            for (Sections.First(); !Sections.Eof(); Sections.Next()) {
                const int Order = SectionOrder(Sections);
                const bool Nearer = Neighbour.isEmpty() || (Up ? Order > Target : Order < Target);
                // Compares with each row, so the scan does not depend on row order. With positions
                // 1, 2 and 5, moving 5 up sets Target to 1, then 2; the neighbour then gets 5 and
                // the moved section 2. A row with the same position as the moved one is no
                // neighbour.
                if ((Up ? Order < Own : Order > Own) && Nearer) {
                    Neighbour = SectionField(Sections, "BRIDGEID");
                    Target = Order;
                }
            }
            if (!Neighbour.isEmpty()) {
                // The scan moved the cursor, and SetSectionOrder() edits the current row, so each
                // row is located again before its write.
                Sections.Locate(QStringLiteral("BRIDGEID"), Variant(Neighbour));
                SetSectionOrder(Sections, Own);
                Sections.Locate(QStringLiteral("BRIDGEID"), Variant(BridgeID));
                SetSectionOrder(Sections, Target);
                // Both rows or neither: two entries never share a position.
                ZOLTAdminApplyInTransaction({&Sections});
                Swapped = true;
            }
        }
    } catch (...) {
        // Drops the changes pending in the dataset, so callers should have no unapplied edits of
        // their own in it.
        Sections.CancelUpdates();
        Sections.SetFiltered(false);
        throw;
    }
    Sections.SetFiltered(false);
    return Swapped;
}

void DeleteSectionWithValues(TClientDataSet &Sections, const QString &BridgeID,
                             const std::function<void()> &Before) {
    try {
        ZOLTAdminInTransaction([&] {
            // If the row is already gone, nothing is deleted and Before is not called.
            if (!Sections.Locate(QStringLiteral("BRIDGEID"), Variant(BridgeID)))
                return;
            // Removes the row from the local dataset only, while the query below deletes the
            // stored values on the server directly. The surrounding transaction holds the two
            // together.
            Sections.Delete();
            TZOLTAbstractQuery Values;
            Values.SQL()->SetText(
                QStringLiteral("DELETE FROM ChTmpVal WHERE BridgeID = :BridgeID"));
            Values.ParamByName(QStringLiteral("BridgeID"))->SetAsString(BridgeID);
            Values.ExecSQL();
            // The row has left the dataset by now, so Before can renumber the remaining sections
            // without a gap.
            if (Before)
                Before();
            ZOLTAdminApplyInTransaction({&Sections});
        });
    } catch (...) {
        // The server kept both: so does the view.
        Sections.CancelUpdates();
        throw;
    }
}

void OpenSectionFreeTextEditor(const TInterfacePtr<IZOLTObjMan> &ObjMan, const QString &OwnerID,
                               std::int32_t PatientID, QWidget *Parent, const QString &Class,
                               const QString &BridgeType, int OrderID) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmTemplateItemTextEditor>(&Application());
    // Set first, so that the editor has its object manager when Add() runs.
    Editor->SetObjMan(ObjMan);
    Editor->Add(OwnerID, PatientID, OrderID, BridgeType, Class, Parent);
}
