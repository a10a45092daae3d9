#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QFrame;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class TImageList;
class TZOLTPlugInConsumerHelper;
class TZOLTPlugInItem;

// The search box at the top of the navigator: finds navigator items by the words of their title
// and description and runs the one chosen. The main window places it and hands it its
// navigator's consumer helper (UnInit before replacing the helper, Init with the new one).
class TZOLTMainPlugInSearchFrame : public QWidget {
    Q_OBJECT

public:
    explicit TZOLTMainPlugInSearchFrame(QWidget *Parent = nullptr);
    ~TZOLTMainPlugInSearchFrame() override;

    // Not owned; one list row per item of the helper.
    void Init(TZOLTPlugInConsumerHelper *PlugInHelper);
    void UnInit();

    // Runs a chosen item; unset, it goes to the globals' plug-in manager.
    std::function<void(const TZOLTPlugInItem &Item)> OnExecuteItem;

    // The pop-up with the rows the edit's words select.
    void DropDown();
    void CloseUp();
    bool DroppedDown() const;
    // Shows the rows whose search text holds every word of the edit (all rows when none).
    void ApplyFilter();
    // Runs the item of a list row: the edit back to the prompt, the focus to the hidden edit.
    void ChooseRow(QListWidgetItem *Row);
    // Raises "CreateBlankImage being called more than one time - blank image already
    // initialized" the second time.
    void CreateBlankImage();

    // The prompt the edit shows while it does not have the focus.
    static QString PromptText();

    TZOLTPlugInConsumerHelper *PlugInHelper() const { return FPlugInHelper; }
    const QStringList &SearchTerms() const { return FSearchTerms; }
    int BlankImageIndex() const { return FBlankImageIndex; }

    QLineEdit *edtSearch = nullptr;
    QFrame *pnlPopup = nullptr;
    QListWidget *vdtSearch = nullptr;
    TImageList *iltSearch = nullptr;
    QLineEdit *edtDummy = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void FillRows();
    void ClearRows();
    void ColourSelection();

    std::unique_ptr<TImageList> FImages;
    TZOLTPlugInConsumerHelper *FPlugInHelper = nullptr;
    QStringList FSearchTerms;
    int FBlankImageIndex = -1;
    bool FBeenSorted = false;
};
