#pragma once

#include "uTemplateInclude.h"
#include "uZOLTChoice.h"
#include "uZOLTDBForm.h"

#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolBar;
class QTreeWidget;
class TdatTemplateData;

// "Template Broker Export": the manager's chosen brokers written to one exchange file (".ktm").
class TfrmTemplateExport : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmTemplateExport, TfrmZOLTChoice)

public:
    explicit TfrmTemplateExport(TComponent *AOwner);
    ~TfrmTemplateExport() override;

    void SetBrokerIDs(const QStringList &IDs);
    // The name chosen in the dialog, ".ktm" appended unless it ends so exactly.
    void UseFileName(const QString &Chosen);
    void SelectClick();
    // The file first, then the brokers, each at its control.
    bool CheckValidity() override;
    // Writes the file, then says how many brokers went.
    void GoodClick() override;

    const QString &FileName() const { return FFileName; }

    QLabel *lblCount = nullptr;
    QLineEdit *edtFileName = nullptr;
    QPushButton *btnSelect = nullptr;
    QFileDialog *dlgSave = nullptr;

private:
    QStringList FBrokerIDs;
    QString FFileName;
};

// "Template Broker Import": the brokers of one exchange file, chosen and written in; the window
// stays open for more.
class TfrmTemplateImport : public TfrmZOLTChoice {
    Q_OBJECT
    KV_CLASS(TfrmTemplateImport, TfrmZOLTChoice)

public:
    explicit TfrmTemplateImport(TComponent *AOwner);
    ~TfrmTemplateImport() override;

    // Registers the file and lists its brokers, none selected; a failure keeps the brokers of
    // the file before, and the name shows.
    void OpenFile(const QString &FileName);
    void SelectClick();
    void SelectAll();
    void SelectNone();
    void InvertSelection();
    // The selected brokers in the table's order.
    QStringList SelectedBrokerIDs() const;
    void ImportClick();
    // The texts, and what is enabled while neither shows.
    void UpdateState();

    TdatTemplateData *datTemplate = nullptr;
    QLineEdit *edtFileName = nullptr;
    QPushButton *btnSelect = nullptr;
    QToolBar *barSelection = nullptr;
    QAction *actSelectAll = nullptr;
    QAction *actSelectNone = nullptr;
    QAction *actInvert = nullptr;
    QTreeWidget *grdBrokers = nullptr;
    QLabel *lblNoFile = nullptr;
    QLabel *lblNoBrokers = nullptr;
    QWidget *grpOptions = nullptr;
    QComboBox *cmbExists = nullptr;
    QPushButton *btnImport = nullptr;
    QFileDialog *dlgOpen = nullptr;

private:
    QString FFileName;
    QString FImportID;
};

// "Template Broker Import Results": how many of the brokers asked for came in, and a row per
// result with its icon.
class TfrmTemplateImportResults : public TfrmZOLTDBForm {
    Q_OBJECT
    KV_CLASS(TfrmTemplateImportResults, TfrmZOLTDBForm)

public:
    explicit TfrmTemplateImportResults(TComponent *AOwner);
    ~TfrmTemplateImportResults() override;

    void SetResults(int Requested, const std::vector<TImportResult> &Results);

    QLabel *lblSummary = nullptr;
    QListWidget *lstMessages = nullptr;
    QPushButton *btnOk = nullptr;
};

namespace uTemplateExchangeWindows {
// Each brings an open window of its class forward and drops the request.
void ShowTemplateExport(const QStringList &TemplateBrokerIDs, QWidget *Manager);
void ShowTemplateImport(QWidget *Manager);
void ShowTemplateImportResults(int Requested, const std::vector<TImportResult> &Results,
                               QWidget *ImportWindow);
// The icon names of the module's images by result type.
QString ImportResultImageName(TImportResultType Type);
} // namespace uTemplateExchangeWindows
