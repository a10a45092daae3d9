/*
 * Fills the drop-down list with drugs whose trade name starts with the typed text and hands the
 * chosen one to a callback. OpenByDrugName stores the callback, places the window, runs the query
 * and lets the base show the result. SelectCurrent later reads the ID and name back from the
 * chosen row, so no query is needed then.
 */
#include "uDrugDropDown.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidget>

KV_DEFINE_CLASS(TfrmDrugDropDown, TfrmKelvaCodeDropDown)

namespace {
QString DdText(const char *Source) {
    return QCoreApplication::translate("uDrugDropDown", Source);
}
} // namespace

TfrmDrugDropDown::TfrmDrugDropDown(TComponent *AOwner)
    : TfrmKelvaCodeDropDown(AOwner, QStringLiteral("lvwDrugs"), {DdText("Drug Name")}) {
    lvwDrugs = lvwCodes;
    // Keeps the rows in the order the query delivers them.
    lvwDrugs->setSortingEnabled(false);
    resize(320, 200);
}

TfrmDrugDropDown::~TfrmDrugDropDown() = default;

void TfrmDrugDropDown::OpenByDrugName(const QString &DrugName, QWidget *ParentControl,
                                      TDrugSelectDropDownCallback SelectCallback) {
    ResultProc = std::move(SelectCallback);
    PlaceUnder(ParentControl);
    ClearRows();
    TZOLTAbstractQuery Query(nullptr);
    // The typed text is bound and matched as typed: % and _ are no wildcards here.
    Query.SQL()->SetText(QStringLiteral("SELECT DrugID, TradeName FROM ChDrugs\n"
                                        "WHERE UPPER(TradeName) LIKE :TradeName ESCAPE '\\'\n"
                                        "AND DrugInactive = 'F'\n"
                                        "ORDER BY TradeName"));
    Query.ParamByName(QStringLiteral("TradeName"))
        ->SetAsString(DAWhereLikeLiteral(DrugName.toUpper()) + QLatin1Char('%'));
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        auto *Item = new QTreeWidgetItem(lvwDrugs);
        // The field numbers follow the SELECT list: 1 is TradeName, 0 is DrugID. The ID travels
        // unseen in the row's user data.
        Item->setText(0, Query.Fields().Fields(1)->AsString());
        Item->setData(0, Qt::UserRole, Query.Fields().Fields(0)->AsString());
    }
    Query.Close();
    ShowFilled();
}

void TfrmDrugDropDown::SelectCurrent() {
    // With no current row or no callback the window just closes. The callback runs before Close,
    // while the row and the parent control are still at hand.
    if (const QTreeWidgetItem *Item = lvwDrugs->currentItem(); Item && ResultProc)
        ResultProc(Item->data(0, Qt::UserRole).toString(), Item->text(0), ParentControl());
    Close();
}

QLineEdit *TfrmDrugDropDown::TypingEdit() const {
    // Null tells the base that there is no box to send typed characters to.
    if (qobject_cast<TDBEdit *>(ParentControl()))
        return nullptr;
    return TfrmKelvaCodeDropDown::TypingEdit();
}
