/*
 * Rewrites the stored values of chosen vital readings in the form their unit's parse script gives
 * them. LoadReadings fills a table in memory with the active numeric vitals, the grid's check
 * column marks the ones to treat, and OK starts RunUpdate, which copies the marked rows and hands
 * them on to UpdateVitalValues. That method reads the reading's values, parses each distinct text
 * once, reports on each value, and writes the changes in a transaction unless the pass is a test.
 * Events are processed during the run, so the controls must stay disabled until it ends.
 */
#include "uAdminToolsVitalValuesUpdate.h"

#include "uReadDefinitionIncludeShared.h"

#include "uUnitScriptEngine.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "KelButton.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QToolBar>
#include <QVBoxLayout>

#include <optional>

KV_DEFINE_CLASS(TfrmAdminToolsVitalValuesUpdate, TfrmZOLTChoice)

namespace {

QString VvText(const char *Source) {
    return QCoreApplication::translate("uAdminToolsVitalValuesUpdate", Source);
}

// These names serve as fields of memReadings and, except for VvSelected, as columns of the query
// in LoadReadings too, which lets the rows be copied by name. The selection exists in memory only.
const QString VvName = QStringLiteral("ReadName");
const QString VvID = QStringLiteral("ReadDefinitionID");
const QString VvSelected = QStringLiteral("Selected");
const QString VvUnit = QStringLiteral("UnitID");
const QString VvScript = QStringLiteral("ParseScript");

const char VvCheckPrefix[] = "TfrmAdminToolsVitalValuesUpdate::UpdateVitalValues: ";

} // namespace

TfrmAdminToolsVitalValuesUpdate::TfrmAdminToolsVitalValuesUpdate(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(VvText("Update Vital Values"));
    SetClientWidth(560);
    SetClientHeight(520);
    // OK runs a pass; the dialog stays for its messages until it is cancelled.
    bbnOk->OnClick = [this](TObject *) { RunUpdate(); };

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    lblNote = new QLabel(Client);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setTextFormat(Qt::RichText);
    lblNote->setWordWrap(true);
    lblNote->setText(VvText("This utility examines the current database values recorded for the "
                            "selected vital reading(s) and updates them to the new vital value "
                            "format.  To continue, select the vital(s) you wish to update and "
                            "press <B>OK</B>."));
    Layout->addWidget(lblNote);

    barSelect = new QToolBar(Client);
    barSelect->setObjectName(QStringLiteral("barSelect"));
    barSelect->setToolButtonStyle(Qt::ToolButtonTextOnly);
    itmSelectAll = barSelect->addAction(VvText("Select All"));
    itmSelectAll->setObjectName(QStringLiteral("itmSelectAll"));
    itmSelectNone = barSelect->addAction(VvText("Select None"));
    itmSelectNone->setObjectName(QStringLiteral("itmSelectNone"));
    itmInvertSelection = barSelect->addAction(VvText("Invert Selection"));
    itmInvertSelection->setObjectName(QStringLiteral("itmInvertSelection"));
    connect(itmSelectAll, &QAction::triggered, this, [this] { Guarded([&] { SelectAll(); }); });
    connect(itmSelectNone, &QAction::triggered, this, [this] { Guarded([&] { SelectNone(); }); });
    connect(itmInvertSelection, &QAction::triggered, this,
            [this] { Guarded([&] { InvertSelection(); }); });
    mnuSelect = new QMenu(this);
    mnuSelect->addActions({itmSelectAll, itmSelectNone, itmInvertSelection});
    Layout->addWidget(barSelect);

    memReadings = new TClientDataSet(this);
    memReadings->SetName(QStringLiteral("memReadings"));
    memReadings->FieldDefs().Add(VvName, TFieldType::ftString, 100);
    memReadings->FieldDefs().Add(VvID, TFieldType::ftString, 32);
    memReadings->FieldDefs().Add(VvSelected, TFieldType::ftBoolean);
    memReadings->FieldDefs().Add(VvUnit, TFieldType::ftString, 32);
    memReadings->FieldDefs().Add(VvScript, TFieldType::ftMemo);
    memReadings->CreateDataSet();
    dsrReadings = new TDataSource(this);
    dsrReadings->SetDataSet(memReadings);
    grdReadings = new TdxDBGrid(this);
    grdReadings->setObjectName(QStringLiteral("grdReadings"));
    grdReadings->setParent(Client);
    grdReadings->SetKeyFieldName(VvID);
    TDBGridColumn *Check = grdReadings->CreateColumn(VvSelected);
    // The check needs no heading: its column is the narrow one beside the name.
    Check->SetCaption(QStringLiteral(" "));
    Check->SetKind(TDBGridColumnKind::gckCheck);
    // Read-only for the grid's own editing; eventFilter flips the check on a single click.
    Check->SetReadOnly(true);
    Check->SetWidth(36);
    TDBGridColumn *Name = grdReadings->CreateColumn(VvName);
    Name->SetCaption(VvText("Vital Reading Name"));
    Name->SetReadOnly(true);
    Name->SetWidth(380);
    Name->SetSortOrder(TDBGridSortOrder::gsoAscending);
    grdReadings->SetDataSource(dsrReadings);
    // Mouse presses arrive at the viewport of an item view and not at the view itself, so the
    // check needs this filter; the one on the grid below serves the context menu.
    grdReadings->viewport()->installEventFilter(this);
    grdReadings->setContextMenuPolicy(Qt::DefaultContextMenu);
    grdReadings->installEventFilter(this);
    Layout->addWidget(grdReadings, 2);
    lblNoReadings = new QLabel(VvText("There are no vital readings available."), Client);
    lblNoReadings->setObjectName(QStringLiteral("lblNoReadings"));
    lblNoReadings->setAlignment(Qt::AlignCenter);
    Layout->addWidget(lblNoReadings);

    chkTestOnly = new QCheckBox(VvText("test only"), Client);
    chkTestOnly->setObjectName(QStringLiteral("chkTestOnly"));
    Layout->addWidget(chkTestOnly);
    Layout->addWidget(new QLabel(VvText("Messages"), Client));
    memMessages = new QPlainTextEdit(Client);
    memMessages->setObjectName(QStringLiteral("memMessages"));
    memMessages->setReadOnly(true);
    memMessages->setLineWrapMode(QPlainTextEdit::NoWrap);
    Layout->addWidget(memMessages, 2);
    lblProgress = new QLabel(Client);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setMinimumHeight(18);
    lblProgress->installEventFilter(this);
    Layout->addWidget(lblProgress);

    // Last, because UpdateActions touches the toolbar actions, the grid and the label for an empty
    // list, which must exist by then.
    LoadReadings();
}

TfrmAdminToolsVitalValuesUpdate::~TfrmAdminToolsVitalValuesUpdate() = default;

void TfrmAdminToolsVitalValuesUpdate::LoadReadings() {
    memReadings->EmptyDataSet();
    TZOLTAbstractQuery Query;
    // The left join keeps a reading whose unit has no script or no row in UNITS, so that RunUpdate
    // can report it by name instead of it missing from the list. Readings with a null unit are
    // left out, as there is nothing to parse by.
    Query.SQL()->SetText(
        QStringLiteral("SELECT CHREADDF.ReadDefinitionID, CHREADDF.ReadName, CHREADDF.UnitID, "
                       "UNITS.ParseScript FROM CHREADDF\n"
                       "LEFT JOIN UNITS ON (UNITS.UNITID = CHREADDF.UNITID)\n"
                       "WHERE CHREADDF.ReadDefinitionType = :readdeftype \n"
                       "AND CHREADDF.ReadDataType = :readdatatype\n"
                       "AND NOT (CHREADDF.UnitID IS NULL)\n"
                       "AND CHREADDF.ReadDefinitionInactive = 'F'\n"
                       "ORDER BY CHREADDF.ReadName"));
    const TReadDefConsts &Consts = *uReadDefinitionIncludeShared::ReadDefConsts();
    Query.ParamByName(QStringLiteral("readdeftype"))->SetAsString(Consts.DefTypes.Vital->ID);
    Query.ParamByName(QStringLiteral("readdatatype"))->SetAsString(Consts.DataTypes.Numeric->ID);
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        memReadings->Append();
        for (const QString &Field : {VvName, VvID, VvUnit, VvScript})
            memReadings->FieldByName(Field)->SetAsString(Query.FieldByName(Field)->AsString());
        memReadings->FieldByName(VvSelected)->SetAsBoolean(false);
        memReadings->Post();
    }
    Query.Close();
    memReadings->First();
    UpdateActions();
}

// Grid and label change places: with no rows the label shows, the grid is hidden and the three
// selection actions are disabled.
void TfrmAdminToolsVitalValuesUpdate::UpdateActions() {
    const bool Any = !memReadings->IsEmpty();
    for (QAction *Item : {itmSelectAll, itmSelectNone, itmInvertSelection})
        Item->setEnabled(Any);
    lblNoReadings->setVisible(!Any);
    grdReadings->setVisible(Any);
}

// Gives Selected the present mark of each row and stores what it returns, so the three commands
// differ only in that function. The walk moves the cursor, hence the bookmark, which is taken
// after the check for an empty table.
void TfrmAdminToolsVitalValuesUpdate::SetSelection(const std::function<bool(bool)> &Selected) {
    if (memReadings->IsEmpty())
        return;
    const TBookmark Mark = memReadings->GetBookmark();
    for (memReadings->First(); !memReadings->Eof(); memReadings->Next()) {
        TField *Field = memReadings->FieldByName(VvSelected);
        memReadings->Edit();
        Field->SetAsBoolean(Selected(Field->AsBoolean()));
        memReadings->Post();
    }
    memReadings->GotoBookmark(Mark);
}

void TfrmAdminToolsVitalValuesUpdate::SelectAll() {
    SetSelection([](bool) { return true; });
}

void TfrmAdminToolsVitalValuesUpdate::SelectNone() {
    SetSelection([](bool) { return false; });
}

void TfrmAdminToolsVitalValuesUpdate::InvertSelection() {
    SetSelection([](bool Was) { return !Was; });
}

// Splitting an empty text would give a list with one empty string, so that case is answered with
// an empty list.
QStringList TfrmAdminToolsVitalValuesUpdate::Messages() const {
    const QString Text = memMessages->toPlainText();
    return Text.isEmpty() ? QStringList() : Text.split(u'\n');
}

// Line may hold several lines joined by line breaks; they show as separate lines and Messages
// returns them so.
void TfrmAdminToolsVitalValuesUpdate::AddMessage(const QString &Line) {
    memMessages->appendPlainText(Line);
}

// UpdateVitalValues processes events while it runs. With these controls left enabled, a click
// could start a second pass inside the first or change the choice under it.
void TfrmAdminToolsVitalValuesUpdate::SetRunning(bool Running) {
    for (QWidget *Control : {static_cast<QWidget *>(grdReadings), static_cast<QWidget *>(barSelect),
                             static_cast<QWidget *>(chkTestOnly)})
        Control->setEnabled(!Running);
    SetButtonEnable(!Running);
}

void TfrmAdminToolsVitalValuesUpdate::RunUpdate() {
    SetRunning(true);
    // Undoes the running state on every way out, an exception included. It is declared outside the
    // inner block, so the cursor returns to normal before the closing message, while the controls
    // come back only after that call returns.
    struct TRestore {
        TfrmAdminToolsVitalValuesUpdate *Form;
        ~TRestore() {
            Form->FParseCache.reset();
            Form->SetRunning(false);
        }
    } Restore{this};
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto Restored = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // One cache for the whole pass, handed from reading to reading and dropped by TRestore at
        // the end.
        FParseCache = std::make_unique<TUnitParseCache>();
        // The whole pass's lines stay, so that a reading passed over is still read.
        memMessages->clear();
        const TBookmark Mark = memReadings->GetBookmark();
        struct TReading {
            QString ID, Name, Script, Unit;
        };
        // Copied out before any work starts, so the run does not depend on the cursor of
        // memReadings, which can go back to its row.
        std::vector<TReading> Chosen;
        for (memReadings->First(); !memReadings->Eof(); memReadings->Next())
            if (memReadings->FieldByName(VvSelected)->AsBoolean())
                Chosen.push_back({memReadings->FieldByName(VvID)->AsString(),
                                  memReadings->FieldByName(VvName)->AsString(),
                                  memReadings->FieldByName(VvScript)->AsString(),
                                  memReadings->FieldByName(VvUnit)->AsString()});
        memReadings->GotoBookmark(Mark);
        const bool TestOnly = chkTestOnly->isChecked();
        for (const TReading &Reading : Chosen) {
            // Passed over here because UpdateVitalValues raises for an empty script, which would
            // end the pass for the readings after it. Trimming makes a script of spaces count as
            // empty as well.
            if (Reading.Script.trimmed().isEmpty()) {
                AddMessage(VvText("No parse script available for '%1'!").arg(Reading.Name));
                continue;
            }
            // An exception here ends the pass without the closing message. Readings done before it
            // stay written, as each is written in a transaction of its own.
            UpdateVitalValues(Reading.ID, Reading.Name, TestOnly, Reading.Script, Reading.Unit);
        }
    }
    AppMsgBox(VvText("Complete!"), VvText("Complete!"), VvText("The update process has completed!"),
              QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), nullptr);
}

void TfrmAdminToolsVitalValuesUpdate::UpdateVitalValues(const QString &ReadDefinitionID,
                                                        const QString &ReadName, bool TestOnly,
                                                        const QString &ParseScript,
                                                        const QString &UnitID) {
    if (ReadDefinitionID.isEmpty())
        throw Exception(QLatin1String(VvCheckPrefix) +
                        QStringLiteral("ReadDefinitionID is blank!"));
    if (UnitID.isEmpty())
        throw Exception(QLatin1String(VvCheckPrefix) + QStringLiteral("UnitID is blank!"));
    if (ParseScript.isEmpty())
        throw Exception(QLatin1String(VvCheckPrefix) +
                        QStringLiteral("No parse script available for '%1'!").arg(ReadName));
    // RunUpdate supplies the cache; a direct call makes one, which then stays for the next call.
    if (!FParseCache)
        FParseCache = std::make_unique<TUnitParseCache>();
    // The texts are read in full first: the count for the progress line is then known, and the
    // query is closed before the update begins.
    QStringList Texts;
    {
        TZOLTAbstractQuery Values;
        Values.SQL()->SetText(QStringLiteral("SELECT ReadValueID, ReadValue FROM CHREADVL\n"
                                             "WHERE ReadDefinitionID = :readdefid"));
        Values.ParamByName(QStringLiteral("readdefid"))->SetAsString(ReadDefinitionID);
        Values.Open();
        for (; !Values.Eof(); Values.Next())
            Texts << Values.FieldByName(QStringLiteral("ReadValue"))->AsString();
        Values.Close();
    }
    // A parse script reads a text the same way each time: one run per distinct text.
    QHash<QString, std::optional<double>> Parsed;
    // The new text of each old one that changes, written for every value that holds it.
    QHash<QString, QString> Changes;
    QStringList Lines;
    QElapsedTimer Shown;
    Shown.start();
    const int Count = int(Texts.size());
    for (int I = 1; I <= Count; ++I) {
        const QString &Old = Texts[I - 1];
        // The window keeps up with the run without repainting for every value.
        if (I == 1 || I == Count || Shown.elapsed() >= 40) {
            lblProgress->setText(VvText("Updating %1: %2 / %3").arg(ReadName).arg(I).arg(Count));
            // Lines gathered since the last repaint go out in one block. The line for the current
            // value is not among them yet.
            if (!Lines.isEmpty())
                AddMessage(Lines.join(u'\n'));
            Lines.clear();
            QCoreApplication::processEvents();
            Shown.restart();
        }
        // A failure is remembered too, as nullopt. If 500 values hold "98.60", the script runs
        // once and the other 499 take the stored result, though each still gets its own message
        // line.
        auto Known = Parsed.constFind(Old);
        if (Known == Parsed.constEnd()) {
            double Number = 0;
            bool Ok = false;
            // An exception from the parser counts as a value that cannot be read, so one such text
            // does not stop the others.
            try {
                Ok = FParseCache->Parse(UnitID, Old, Number, ParseScript);
            } catch (const Exception &) {
                Ok = false;
            }
            Known = Parsed.insert(Old, Ok ? std::optional<double>(Number) : std::nullopt);
        }
        const QString Prefix = QStringLiteral("[%1] ").arg(I);
        // A text that failed never gets into Changes, so its rows keep their value.
        if (!Known->has_value()) {
            Lines << Prefix + QStringLiteral("Failed to convert:  ") + ReadName +
                         QStringLiteral("  - Value:  ") + Old;
            continue;
        }
        // The comparison is of texts, not numbers: a "98.60" read as 98.6 becomes "98.6" and is a
        // change, while "98.6" comes out the same and needs none.
        const QString New = FloatToStr(**Known);
        if (New == Old) {
            Lines << Prefix + QStringLiteral("Converted:  ") + ReadName + QStringLiteral("  - ") +
                         Old + QStringLiteral(" needs no conversion");
            continue;
        }
        Lines << Prefix + QStringLiteral("Converted:  ") + ReadName +
                     QStringLiteral("  - From:  ") + Old + QStringLiteral("  - To: ") + New;
        // Repeats of a text insert the same pair again, so Changes has one entry for each distinct
        // text.
        Changes.insert(Old, New);
    }
    // The last value's line was made after the output in its own turn, so it is still waiting
    // here.
    if (!Lines.isEmpty())
        AddMessage(Lines.join(u'\n'));
    // A test has gone through the same reading and parsing, so its messages list the same
    // conversions; only the write is left out.
    if (TestOnly) {
        AddMessage(QStringLiteral("Test Only - Changes not committed."));
    } else {
        // The number beside the text, so that flowsheets and graphs read the new value too.
        ZOLTAdminInTransaction([&] {
            TZOLTAbstractQuery Update;
            Update.SQL()->SetText(QStringLiteral(
                "UPDATE CHREADVL SET ReadValue = :NewValue, READVALUENUM = :NewNumber\n"
                "WHERE ReadDefinitionID = :readdefid AND ReadValue = :OldValue"));
            // One statement changes every row of the reading that holds the old text, so 500 rows
            // of "98.60" take one update.
            for (auto It = Changes.constBegin(); It != Changes.constEnd(); ++It) {
                Update.ParamByName(QStringLiteral("NewValue"))->SetAsString(It.value());
                Currency Amount;
                // The query is used again for each text, so the number has to be set either way:
                // without Clear, a text that is no currency amount would be stored with the number
                // of the one before.
                if (TryStrToCurr(It.value(), Amount))
                    Update.ParamByName(QStringLiteral("NewNumber"))->SetAsCurrency(Amount);
                else
                    Update.ParamByName(QStringLiteral("NewNumber"))->Clear();
                Update.ParamByName(QStringLiteral("readdefid"))->SetAsString(ReadDefinitionID);
                Update.ParamByName(QStringLiteral("OldValue"))->SetAsString(It.key());
                Update.ExecSQL();
            }
        });
        AddMessage(QStringLiteral("Changes committed to database."));
    }
    lblProgress->clear();
}

bool TfrmAdminToolsVitalValuesUpdate::eventFilter(QObject *Watched, QEvent *Event) {
    // Double-clicking the progress line selects all messages, ready to be copied.
    if (Watched == lblProgress && Event->type() == QEvent::MouseButtonDblClick) {
        memMessages->selectAll();
        memMessages->setFocus();
        return true;
    }
    if (Watched == grdReadings && Event->type() == QEvent::ContextMenu) {
        mnuSelect->popup(static_cast<QContextMenuEvent *>(Event)->globalPos());
        return true;
    }
    if (Watched == grdReadings->viewport() && Event->type() == QEvent::MouseButtonPress) {
        const auto *Mouse = static_cast<QMouseEvent *>(Event);
        const QModelIndex Index = grdReadings->indexAt(Mouse->position().toPoint());
        TDBGridColumn *Check = grdReadings->ColumnByFieldName(VvSelected);
        if (Index.isValid() && Check && Mouse->button() == Qt::LeftButton &&
            grdReadings->Columns(Index.column()) == Check) {
            // Set at the end of the toggle, so one that raised is not taken as done and the press
            // goes on to the base class. When it is done, the press stops here and the grid does
            // not act on it as well.
            bool Handled = false;
            Guarded([&] {
                // The row under the mouse, then its check the other way.
                grdReadings->setCurrentIndex(Index);
                // Relies on the grid having moved the cursor of memReadings to the clicked row;
                // otherwise the check of another reading would flip.
                TField *Field = memReadings->FieldByName(VvSelected);
                memReadings->Edit();
                Field->SetAsBoolean(!Field->AsBoolean());
                memReadings->Post();
                Handled = true;
            });
            if (Handled)
                return true;
        }
    }
    return TfrmZOLTChoice::eventFilter(Watched, Event);
}

void TVitalValuesUpdateWrapper::Execute(const QString &) {
    auto *Dialog = TfrmZOLTForm::CreateAppModal<TfrmAdminToolsVitalValuesUpdate>(&Application());
    Dialog->Center(nullptr);
    Dialog->ClassFormShow();
}
