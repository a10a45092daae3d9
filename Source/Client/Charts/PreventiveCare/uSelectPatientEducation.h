#pragma once

#include "uZOLTEditor.h"
#include "uZOLTSearchInclude.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

class QAction;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TDataSource;
class TMemDataSet;
class TdatPatientEducationData;
class TdxDBGrid;

// Application messages of an encounter's education: Param1 a TGUIDNotifier of the encounter.
namespace PatientEducationMessages {
inline constexpr int Saved = 126;
inline constexpr int Removed = 127;
void Send(int Msg, const QString &EncounterID);
} // namespace PatientEducationMessages

// The patient education of one encounter: what is chosen, and beside it the recommendations
// from the encounter's problems, medications and ordered lab tests (the hand-outs linked to
// each, and an infobutton row that asks the server for reference material about it). Saving
// records the chosen education on the encounter and keeps the encounter's "CPE" task in step.
class TfrmSelectPatientEducation final : public TfrmZOLTEditor, public IZOLTSearchSelectResult {
    Q_OBJECT
    KV_CLASS(TfrmSelectPatientEducation, TfrmZOLTEditor)
    KV_INTERFACES(TfrmZOLTEditor, IZOLTSearchSelectResult)

public:
    // The kinds of the recommendations' rows (their Images).
    enum TRowKind { rkInfobutton = 2, rkEducation = 3, rkDiagnosis = 4, rkDrug = 5, rkLabTest = 6 };

    explicit TfrmSelectPatientEducation(TComponent *AOwner);
    ~TfrmSelectPatientEducation() override;

    static bool IsMDISizable() { return true; }
    // The encounter's education in a new window for ParentForm.
    bool Edit(const QString &EncounterID, const QString &BridgeID, std::int32_t PatientID,
              QWidget *ParentForm);
    using TfrmZOLTEditor::Edit;

    void CheckDatasetDataSource() override;
    void NewRecord() override {}
    void OpenDatasets() override;
    void SaveChanges() override;
    void FormNeedString(int Kind, QString &Text) override;

    // The education manager's choices.
    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool Done,
                                TZOLTSearchCancel &Cancel) override;

    void SelectClick();
    void AddClick();
    void AddAllClick();
    void RemoveClick();
    void ViewClick();
    void UpdateActions();

    // The education IDs chosen, in their order.
    QStringList SelectedIDs() const;

    QToolBar *barRecommendations = nullptr;
    QAction *actSelect = nullptr;
    QAction *actAdd = nullptr;
    QAction *actAddAll = nullptr;
    QAction *actRemove = nullptr;
    QAction *actView = nullptr;
    QTreeWidget *tlsRecommendations = nullptr;
    TdxDBGrid *grdSelected = nullptr;
    TMemDataSet *memSelected = nullptr;
    TDataSource *dsrSelected = nullptr;

private:
    void BuildRecommendations();
    QTreeWidgetItem *AddRow(QTreeWidgetItem *Parent, const QString &ID, const QString &Text,
                            const QString &Language, TRowKind Kind);
    void AddInfobutton(QTreeWidgetItem *Parent, int &Number, const QString &Type,
                       const QString &CodeType, const QString &Code);
    void AddEducationRows(QTreeWidgetItem *Parent, const QString &LinkType, const QString &RefCode);
    // Appends the education unless it is chosen already; false then.
    bool AppendSelected(const QString &ID, const QString &Name, const QString &Language);
    bool IsSelected(const QString &ID) const;
    QString LanguageName(const QString &Code);

    QString FEncounterID;
    QString FBridgeID;
    std::int32_t FPatientID = 0;
    TdatPatientEducationData *FData = nullptr;
    TInterfacePtr<IZOLTSearchSelectResult> FReceiver;
    // The encounter's stored rows: education ID to ChOrdEdu key.
    QHash<QString, QString> FStored;
    // Stored rows removed since the window opened.
    QStringList FRemoved;
    QHash<QString, QString> FLanguages;
};

namespace uSelectPatientEducation {
// The encounter's education window, as the plan opens it.
void EditEncounterEducation(const QString &EncounterID, std::int32_t PatientID,
                            QWidget *ParentForm);
// Takes one education off the encounter (asking first with Verify) and, with the last one, the
// encounter's "CPE" task: one server call. False when the user said no.
bool RemovePatientEducation(const QString &OrderEducationID, const QString &EncounterID,
                            bool Verify, QWidget *ParentForm);
} // namespace uSelectPatientEducation
